#include "team/Windows.h"

#include "shell/WindowRegistry.h"
#include "team/frmSpecialMusic.h"

void registerTeamWindows()
{
    WindowRegistry::instance().add<frmSpecialMusic>();
}
