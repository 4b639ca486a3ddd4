#pragma once

#include "common/SetFileBrowser.h"
#include "shell/ChildWindow.h"

class DirListBox;
class DriveListBox;
class FileListBox;
class QLabel;
class QPushButton;
class fpSpread;

// "Import Sets": set files from elsewhere are recorded as played on their
// dates, without a question, and copied into the saved-sets folder.
class frmImportSet : public ChildWindow {
    Q_OBJECT
public:
    frmImportSet();
    void Form_Load() override;

    // Checks the set in fpSet and records its plays; false, after its box,
    // when the set has no date or no song of the library.
    bool importSetFile(const QString& fileName);

    DriveListBox* Drive1;
    DirListBox* Dir1;
    FileListBox* File1;  // several selections
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* cmdPrintPast;  // "Import"
    fpSpread* fpSet;            // receives each file in turn

public Q_SLOTS:
    void Drive1_Change();
    void Dir1_Change();
    void cmdPrintPast_Click();

private:
    void importFile(const QString& name);
    SetFileBrowser browser_;
};
