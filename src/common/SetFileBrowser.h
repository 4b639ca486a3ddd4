#pragma once

#include <QString>

class DirListBox;
class DriveListBox;
class FileListBox;

// The set-file browser of the past-sets and set-import windows: a drive list,
// a folder list and a list of the folder's "*.set" files, starting at the
// saved-sets folder. The window owns the three lists and calls these steps
// from its own handlers.
class SetFileBrowser {
public:
    SetFileBrowser(DriveListBox* drive, DirListBox* dir, FileListBox* files);

    // In the window's load: the saved-sets folder, or, when it cannot be
    // opened, the folder the list starts in; the drive list follows.
    void start();
    // Drive1_Change: the chosen drive's root; "Device Unavailable" when the
    // drive cannot be opened, and the folder stays.
    void driveChange();
    // Dir1_Change: the file list shows the "*.set" files of the folder.
    void dirChange();

    static QString savedSetsFolder();

private:
    DriveListBox* drive_;
    DirListBox* dir_;
    FileListBox* files_;
};
