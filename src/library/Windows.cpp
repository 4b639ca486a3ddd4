/*
 * Adds the three library windows, backup, notes and song administration, to the shared window
 * registry.
 */
#include "library/Windows.h"

#include "library/frmBackup.h"
#include "library/frmNotes.h"
#include "library/frmSongAdmin.h"
#include "shell/WindowRegistry.h"

void registerLibraryWindows()
{
    WindowRegistry& registry = WindowRegistry::instance();
    registry.add<frmBackup>();
    registry.add<frmNotes>();
    registry.add<frmSongAdmin>();
}
