/*
 * Registers the six set-related window types with the window registry, so each can be opened by
 * its name, as the song collection hand-over opens frmSongCollection.
 */
#include "sets/Windows.h"

#include "sets/frmCCLI.h"
#include "sets/frmHistory.h"
#include "sets/frmImportSet.h"
#include "sets/frmPastSets.h"
#include "sets/frmSetList.h"
#include "sets/frmSongCollection.h"
#include "shell/WindowRegistry.h"

void registerSetsWindows()
{
    WindowRegistry::instance().add<frmSetList>();
    WindowRegistry::instance().add<frmHistory>();
    WindowRegistry::instance().add<frmCCLI>();
    WindowRegistry::instance().add<frmPastSets>();
    WindowRegistry::instance().add<frmImportSet>();
    WindowRegistry::instance().add<frmSongCollection>();
}
