/*
 * Adds the splash window to the window registry, then has each feature area register its own
 * windows, always in this fixed order.
 */
#include "AllWindows.h"

#include "charts/Windows.h"
#include "email/Windows.h"
#include "library/Windows.h"
#include "sets/Windows.h"
#include "shell/WindowRegistry.h"
#include "shell/frmSplash.h"
#include "team/Windows.h"

void registerAllWindows()
{
    WindowRegistry::instance().add<frmSplash>();
    registerLibraryWindows();
    registerEmailWindows();
    registerSetsWindows();
    registerTeamWindows();
    registerChartsWindows();
}
