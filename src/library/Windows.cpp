#include "library/Windows.h"

#include "shell/WindowRegistry.h"

void registerLibraryWindows()
{
}
