#pragma once

#include "common/HeaderSort.h"
#include "shell/ChildWindow.h"

#include <QString>

class fpSpread;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

// The song library: the song list on the right, the song editor with the
// song's play dates on the left, and the category panel.
class frmSongAdmin : public ChildWindow {
    Q_OBJECT
public:
    frmSongAdmin();
    void Form_Load() override;

    // Song list
    fpSpread* fpSongList2;
    QLabel* lblStat;
    QPushButton* Command12;  // reload
    HeaderSort songListSort;

    // Song editor and play dates
    fpSpread* fpSMsong;
    fpSpread* fpdp;
    QLabel* Label10;
    QPushButton* cmdAdd;
    QPushButton* cmdDel;
    QPushButton* cmdClear;
    QPushButton* cmdDefineCat;
    QListWidget* txtCats;
    QMenu* mnuDel;
    QAction* mnuDeleteDoIt;

    // Category panel
    QFrame* frmCat;
    fpSpread* fpCat;
    QLineEdit* txtName;
    QLineEdit* txtDesc;
    QPushButton* cmdAddCat;
    QPushButton* cmdDelCat;
    QPushButton* Command1;  // clear
    QPushButton* Command4;  // close
    QLabel* lblID;
    QLabel* lblOldName;

public Q_SLOTS:
    // Called by the main window's "Song Admin" button and the category panel's close.
    void loadSongMgmt();

    void Command12_Click();
    void fpSongList2_Click(int col, int row);
    void fpSongList2_RightClick(int clickType, int col, int row, int mouseX, int mouseY);
    void txtCats_Click();

    void fpSMsong_Click(int col, int row);
    void fpSMsong_DblClick(int col, int row);
    void fpSMsong_MouseUp(int button, int shift, int x, int y);
    void fpdp_Click(int col, int row);
    void mnuDeleteDoIt_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdClear_Click();

    void cmdDefineCat_Click();
    void fpCat_Click(int col, int row);
    void cmdAddCat_Click();
    void cmdDelCat_Click();
    void Command1_Click();
    void Command4_Click();

private:
    void loadSongList();
    void showSongDetail(int col, int row);
    void clearEditor();
    void clearPlayDates();
    void songNoLongerThere();
    // The played_on text of that play as stored; empty for none.
    QString storedPlayDate(const QString& playId) const;
    void fillCategoryGrid();
    bool isReservedCategory(const QString& name) const;
    bool pickedCategoryIsReserved() const;
};
