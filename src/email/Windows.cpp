/*
 * Registers the e-mail window type with the shell's window registry.
 */
#include "email/Windows.h"

#include "email/frmEmail.h"
#include "shell/WindowRegistry.h"

void registerEmailWindows()
{
    WindowRegistry::instance().add<frmEmail>();
}
