#pragma once

#include "shell/ChildWindow.h"

#include <QString>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class fpSpread;

// "Scheduling": the roster editor on the left, the schedule on the right. The
// schedule is one grid of a title row and a 16-row block per week (the layout
// lives in ScheduleLayout); each week offers the people available on its date
// and shows the titles played on it.
class frmSchedule : public ChildWindow {
    Q_OBJECT
public:
    frmSchedule();
    void Form_Load() override;

    // The roster editor's place on the left; its controls are laid out in it.
    QFrame* rosterArea;

    // Schedule
    QFrame* bar1;
    QFrame* bar2;
    fpSpread* fpPickDate;  // start date and number of weeks
    QPushButton* cmdLoadDates;   // "New"
    QPushButton* cmdClearSched;  // "Clear"
    QPushButton* cmdSaveSched;   // "Save"
    QPushButton* cmdLoadSched;   // "Load Past"
    QPushButton* cmdRefresh;
    fpSpread* fpSchedule;
    QCheckBox* chkShow;
    // The place of the schedule's output buttons, under the grid.
    QFrame* outputArea;
    fpSpread* fpTemp;  // hidden scratch sheet
    QMenu* mnuD;
    QAction* mnuDelete;
    QAction* mnuInsertPlayer;
    QAction* mnuInsertWeek;

    // Rebuilds every week's drop-down lists and set titles from the database.
    void buildScheduleLists();
    void showStartupSchedule();

    // Roster editor (frmScheduleRoster.cpp)
    QLabel* Label1;
    QComboBox* cmbPersonell;  // item data: the person's ID
    fpSpread* fpPerson;
    QLabel* Label13;
    fpSpread* fpVacation;
    QCheckBox* chkExclude;
    QLabel* lblHidPersonID;  // ID of the person in the editor; empty for a new one
    QPushButton* cmdAddPlayer;
    QPushButton* cmdDeletePlayer;
    QPushButton* cmdClrPlayer;
    QLabel* Label14;
    QPushButton* cmdPrintRoster;

    // Refills the person list in last-name order; nothing is selected.
    void loadPersonList();
    // Loads the person into the editor; an ID that is gone leaves it empty.
    void loadPerson(qint64 id);

    // Schedule outputs (frmScheduleOutputs.cpp)
    QPushButton* cmdEmailSchedule;
    QPushButton* cmdPrintSched;
    QPushButton* cmdExportText;
    QFrame* frmChooseEmail;  // the range panel
    QLabel* Label16;
    std::array<QRadioButton*, 2> optEmail;
    QLabel* lblfrm;
    QLineEdit* txtFrom;
    QLabel* lblto;
    QLineEdit* txtto;
    QPushButton* cmdSend;
    QPushButton* Command4;

    void emailSchedule();
    void printSchedule();

public Q_SLOTS:
    void cmdLoadDates_Click();
    void cmdClearSched_Click();
    void cmdSaveSched_Click();
    void cmdLoadSched_Click();
    void cmdRefresh_Click();
    void chkShow_MouseUp();
    void fpSchedule_Change(int col, int row);
    void fpSchedule_RightClick(int clickType, int col, int row, int mouseX, int mouseY);
    void mnuDelete_Click();
    void mnuInsertPlayer_Click();
    void mnuInsertWeek_Click();

    void cmbPersonell_Click();
    void cmdAddPlayer_Click();
    void cmdDeletePlayer_Click();
    void cmdClrPlayer_Click();
    void cmdPrintRoster_Click();

    void cmdEmailSchedule_Click();
    void cmdPrintSched_Click();
    void optEmail_Click(int index);
    void Command4_Click();
    void cmdSend_Click();
    void cmdExportText_Click();

private:
    void buildRosterEditor();
    void buildOutputs();
    void clearPersonEditor();
    // Opens or closes the range panel; an opening writes the captions of its mode.
    void toggleRangePanel(const QString& rangeCaption, const QString& wholeCaption, const QString& sendCaption);

    void showSchedule(bool shown);
    void noActiveCell();
    // Replaces the schedule by the file; a file that does not load is reported
    // by name and leaves the schedule as it was.
    bool loadSchedule(const QString& path);
    // The shared dialog on the schedules folder; false when cancelled.
    bool chooseScheduleFile(bool save, const QString& fileName = QString());
};
