#pragma once

#include "shell/ChildWindow.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class fpSpread;

// Reminder notes: lists, adds, edits and deletes the notes, and switches the
// start-up reminder on and off.
class frmNotes : public ChildWindow {
    Q_OBJECT
public:
    explicit frmNotes(QWidget* parent = nullptr);

    void Form_Load() override;
    // Fills the list from the table and empties the editor.
    void loadNotes();

    fpSpread* fpNotes;
    QPlainTextEdit* txtNote;
    QLabel* hidID;  // ID of the note being edited; empty for a new one
    QCheckBox* chkNotify;
    fpSpread* fpNotifyUntil;
    QPushButton* cmdAdd;
    QPushButton* cmdClr;
    QPushButton* cmdDelete;
    QCheckBox* chkReminder;

public Q_SLOTS:
    void fpNotes_Click(int col, int row);
    void cmdAdd_Click();
    void cmdClr_Click();
    void cmdDelete_Click();
    void chkReminder_Click();

private:
    void clearEditor();
};
