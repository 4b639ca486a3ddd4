#include "sets/Windows.h"

#include "shell/WindowRegistry.h"

void registerSetsWindows()
{
}
