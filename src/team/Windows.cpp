/*
 * Adds the two team windows, frmSchedule and frmSpecialMusic, to the shared window registry.
 */
#include "team/Windows.h"

#include "shell/WindowRegistry.h"
#include "team/frmSchedule.h"
#include "team/frmSpecialMusic.h"

void registerTeamWindows()
{
    WindowRegistry::instance().add<frmSchedule>();
    WindowRegistry::instance().add<frmSpecialMusic>();
}
