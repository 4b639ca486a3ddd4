#include "email/Windows.h"

#include "shell/WindowRegistry.h"

void registerEmailWindows()
{
}
