#pragma once

#include "common/SetFileBrowser.h"
#include "shell/ChildWindow.h"

class DirListBox;
class DriveListBox;
class FileListBox;
class QPushButton;
class fpSpread;

// "Past Sets": browse the saved set files, show one, print it or e-mail it.
// The viewer never writes a set file and never touches the play history.
class frmPastSets : public ChildWindow {
    Q_OBJECT
public:
    frmPastSets();
    void Form_Load() override;

    DriveListBox* Drive1;
    DirListBox* Dir1;
    FileListBox* File1;  // one selection
    QPushButton* cmdPrintPast;  // "Print"
    QPushButton* cmdEpastSet;   // "e-Mail"
    fpSpread* fpSetPast;

public Q_SLOTS:
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void cmdPrintPast_Click();
    void cmdEpastSet_Click();

private:
    void setWidths();
    SetFileBrowser browser_;
};
