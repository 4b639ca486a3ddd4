#pragma once

#include "platform/ui/CommonDialog.h"

#include <QMainWindow>

class QMdiArea;
class QMenu;
class QAction;
class QPushButton;
class StatusLine;
class ChildWindow;

// The main window: the strip of buttons that open the other windows, the
// hidden Utilities menu, the status line SB and the shared file dialog cd.
// Loading it starts the program; closing it ends the program.
class frmMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDI(QWidget* parent = nullptr);
    ~frmMDI() override;

    // The main window of this run (there is one).
    static frmMDI* instance();

    // Start-up: database, splash, reminders. False when the database cannot be
    // opened; its message has then been shown and the program must end.
    bool MDIForm_Load();
    void MDIForm_Unload();
    void showStartupReminders();

    // Enables the buttons whose windows this build holds.
    void refreshButtons();

    // The main window's client area, where windows centre themselves.
    QMdiArea* mdiArea() const { return mdiArea_; }
    int clientWidth() const;
    int clientHeight() const;

    CommonDialog cd;
    StatusLine* SB;

    QWidget* picButHold;
    QPushButton* cmdSetList;
    QPushButton* cmdSongMgmt;
    QPushButton* cmdScheduling;
    QPushButton* cmdHistory;
    QPushButton* cmdPastSets;
    QPushButton* cmdSheetMusic;
    QPushButton* cmdEmail;
    QPushButton* Command1;
    QPushButton* Command10;
    QPushButton* Command11;
    QMenu* mnuUtilities;
    QAction* mnuSpecialMusic;
    QAction* mnuImportSet;
    QAction* mnuBackupFiles;
    QAction* mnuCCLI;

public Q_SLOTS:
    void cmdSetList_Click();
    void cmdSongMgmt_Click();
    void cmdScheduling_Click();
    void cmdHistory_Click();
    void cmdPastSets_Click();
    void cmdSheetMusic_Click();
    void cmdEmail_Click();
    void Command1_Click();
    void Command10_Click();
    void Command11_Click();
    void mnuSpecialMusic_Click();
    void mnuImportSet_Click();
    void mnuBackupFiles_Click();
    void mnuCCLI_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showWhole();
    void layoutClientArea();
    ChildWindow* showThenPlace(const QString& name);
    // F6 and Shift+F6: the keyboard between the button strip and the active window.
    void switchPane();
    QMdiArea* mdiArea_;
};
