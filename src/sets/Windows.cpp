#include "sets/Windows.h"

#include "sets/frmSetList.h"
#include "shell/WindowRegistry.h"

void registerSetsWindows()
{
    WindowRegistry::instance().add<frmSetList>();
}
