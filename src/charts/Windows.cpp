/*
 * Registers the chart editor and the transposition window with the shared window registry.
 */
#include "charts/Windows.h"

#include "charts/SheetMusic.h"
#include "charts/frmTranspose.h"
#include "shell/WindowRegistry.h"

void registerChartsWindows()
{
    WindowRegistry::instance().add<SheetMusic>();
    WindowRegistry::instance().add<frmTranspose>();
}
