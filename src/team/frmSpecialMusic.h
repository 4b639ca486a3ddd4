#pragma once

#include "shell/ChildWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class fpSpread;

// Special music: performances with their date and whether the schedule
// reminds the team to rehearse them, and how many weeks ahead.
class frmSpecialMusic : public ChildWindow {
    Q_OBJECT
public:
    explicit frmSpecialMusic(QWidget* parent = nullptr);

    void Form_Load() override;
    // Refills the list from the table, in the table's order.
    void loadSpecialMusic();

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* txtTitle;
    QLabel* Label3;
    fpSpread* fpDate;
    QCheckBox* chkNote;
    QLineEdit* txtInterval;
    QLabel* lblHidID;  // ID of the entry in the editor; empty for a new one
    QPushButton* cmdAddCat;
    QPushButton* cmdDelCat;
    QPushButton* Command1;
    fpSpread* fpSMusic;

public Q_SLOTS:
    void fpSMusic_Click(int col, int row);
    void chkNote_Click();
    void cmdAddCat_Click();
    void cmdDelCat_Click();
    void Command1_Click();
};
