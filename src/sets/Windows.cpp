#include "sets/Windows.h"

#include "sets/frmCCLI.h"
#include "sets/frmHistory.h"
#include "sets/frmSetList.h"
#include "shell/WindowRegistry.h"

void registerSetsWindows()
{
    WindowRegistry::instance().add<frmSetList>();
    WindowRegistry::instance().add<frmHistory>();
    WindowRegistry::instance().add<frmCCLI>();
}
