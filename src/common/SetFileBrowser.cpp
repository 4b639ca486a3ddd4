/*
 * Drives three list controls that the window owns: start points the folder list at the saved-sets
 * folder, and drive and folder changes pass down to the "*.set" file list.
 */
#include "common/SetFileBrowser.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/FileLists.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

SetFileBrowser::SetFileBrowser(DriveListBox* drive, DirListBox* dir, FileListBox* files)
    : drive_(drive), dir_(dir), files_(files)
{
}

QString SetFileBrowser::savedSetsFolder()
{
    return ProgramFolder::file(QStringLiteral("saved sets"));
}

void SetFileBrowser::start()
{
    dir_->setPath(savedSetsFolder());
    // The drive list is set from the folder list's actual path, so it follows wherever setPath
    // ended up.
    drive_->setDriveOf(dir_->path());
    // A folder list that did not move has not told the file list yet.
    if (files_->path() != dir_->path())
        dirChange();
}

void SetFileBrowser::driveChange()
{
    const QString root = drive_->drive();
    const QStorageInfo volume(root);
    const QFileInfo folder(root);
    // The volume must exist and be ready, and its root must be a readable folder; otherwise the
    // folder list stays where it was.
    if (!volume.isValid() || !volume.isReady() || !folder.isDir() || !folder.isReadable()) {
        MsgBox(QStringLiteral("Device Unavailable"));
        return;
    }
    dir_->setPath(root);
}

void SetFileBrowser::dirChange()
{
    files_->setPattern(QStringLiteral("*.set"));
    files_->setPath(dir_->path());
}
