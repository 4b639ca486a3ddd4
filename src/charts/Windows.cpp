#include "charts/Windows.h"

#include "charts/SheetMusic.h"
#include "shell/WindowRegistry.h"

void registerChartsWindows()
{
    WindowRegistry::instance().add<SheetMusic>();
}
