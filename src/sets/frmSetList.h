#pragma once

#include "common/HeaderSort.h"
#include "shell/ChildWindow.h"

#include <QString>
#include <array>

class fpSpread;
class PictureBox;
class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class SoundPlayerPanel;

// "Pick Set": the song chooser on the left (categories, playlist, search, the
// song list with last-played dates) and the set sheet on the right. A song
// clicked in the list waits (pickedSongRow, with its ID) until a click on the
// sheet places it in the clicked row.
class frmSetList : public ChildWindow {
    Q_OBJECT
public:
    frmSetList();
    void Form_Load() override;

    // Song chooser
    QLabel* Label1;
    QComboBox* cmbCat1;
    QLabel* Label2;
    QComboBox* cmbCat2;
    PictureBox* Command8;  // "Clear"
    std::array<QRadioButton*, 2> optPlayList;
    QLineEdit* txtSearch;
    QPushButton* cmdSearchTitle;
    fpSpread* fpSongList1;
    HeaderSort songListSort;
    QMenu* mnuPlaylistPast;
    QAction* mnuPastPlaylist;
    QMenu* mnuPlaylistCurrent;
    QAction* mnuCurrentPlaylist;
    SoundPlayerPanel* picPlayer;  // sound preview of a song's sound file

    // Set sheet
    QLabel* lblSpecialMusic;
    fpSpread* fpSet;
    QMenu* mnuDel;
    QAction* mnuDeleteFPSet;
    QAction* mnuAddRow;
    QAction* mnuDeleteRow;
    QPushButton* Command6;  // "Set Design"
    QMenu* mnuSetD;
    QAction* mnuSaveDesign;
    QAction* mnuLoadDesign;
    QAction* mnuClearDesign;
    QAction* mnuSetDefault;
    QPushButton* Command13;  // "Load Set"
    QPushButton* Command9;   // "Clear Set"
    QPushButton* cmdSaveSetList;

    // Set outputs
    QPushButton* cmdExportText;      // "Export As Text"
    QPushButton* cmdEmailSet;        // "e-Mail Set"
    QPushButton* Command3;           // "Print Set"
    QPushButton* cmdPersonellAvail;  // players of the set's date
    QPushButton* cmdCollectSongs;    // hands the set's charts to the song collection

public Q_SLOTS:
    void cmbCat1_Click();
    void cmbCat2_Click();
    void optPlayList_Click(int index);
    void Command8_Click();
    void cmdSearchTitle_Click();
    void txtSearch_KeyDown(int keyCode, int shift);
    void fpSongList1_Click(int col, int row);
    void fpSongList1_RightClick(int clickType, int col, int row, int mouseX, int mouseY);
    void mnuPastPlaylist_Click();
    void mnuCurrentPlaylist_Click();

    void fpSet_Click(int col, int row);
    void fpSet_Change(int col, int row);
    void fpSet_RightClick(int clickType, int col, int row, int mouseX, int mouseY);
    void mnuDeleteFPSet_Click();
    void mnuAddRow_Click();
    void mnuDeleteRow_Click();
    void Command6_Click();
    void mnuSaveDesign_Click();
    void mnuLoadDesign_Click();
    void mnuClearDesign_Click();
    void mnuSetDefault_Click();
    void Command13_Click();
    void Command9_Click();
    void cmdSaveSetList_Click();

    void cmdExportText_Click();
    void cmdEmailSet_Click();
    void Command3_Click();
    void cmdPersonellAvail_Click();
    void cmdCollectSongs_Click();

private:
    QHBoxLayout* makeOutputButtons();

    void loadCategories(const QString& mode);
    void fillSongList();
    void searchTitle();
    void clearGridFocus();
    void showPlayDates(qint64 songId);
    void moveToPlaylist(const QString& playlist);
    void openSound(int row);

    void designSheet();
    void afterSetLoad();
    // The design of the prefs row DefaultSetList, when there is one and it loads.
    void loadDefaultDesign();
    // Replaces the sheet by the file; a file that does not load leaves the
    // sheet as it was and says so.
    bool loadSheet(const QString& path);
    // Writes the sheet; a failure is reported and leaves no file.
    bool saveSheet(const QString& path);
    // The shared dialog in a folder of the program folder; false when cancelled.
    bool chooseFile(const QString& filter, const QString& folder, bool save, const QString& fileName = QString());
};
