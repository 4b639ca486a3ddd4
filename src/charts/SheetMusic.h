#pragma once

#include "shell/ChildWindow.h"

#include <QString>
#include <array>
#include <optional>

class AttachPanel;
class DragPanel;
class fpSpread;
class QAction;
class QFrame;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;

// "SheetMusic": the chord-chart editor. A chart is a stack of chart pages,
// one sheet of fpSong each. The user sees the shown page; the program's cell
// operations address the current page, which Add Page and the import move to
// a new last page out of sight, so the commands on cells, New, the import's
// Done and the outputs of one page first address the page in view. A chord
// built in the Note Maker (or lifted by Move) waits in pendingChord until a
// click on a cell places it.
class SheetMusic : public ChildWindow {
    Q_OBJECT
public:
    SheetMusic();
    void Form_Load() override;

    // Appends one formatted chart page and makes it current; the shown page
    // stays. False, with nothing changed, when the chart already has as many
    // pages as the grid can hold.
    bool addPage();

    // Copies every page of the chart into the transposition window (opening
    // it when it is not open) and shows it. Both grids end showing the last
    // page; the chart itself is not changed.
    void copyToTranspose();

    QMenuBar* menuBar;
    QMenu* mnuFile;
    QAction* mnuNew;
    QAction* mnuOpen;
    QAction* mnuSave;
    QAction* mnuAttachToDB;
    QAction* mnuImport;
    QAction* mnuClose;
    QMenu* mnuPage;
    QAction* mnuAddPage;
    QAction* mnuDelPage;
    QMenu* mnuSend;
    QAction* mnuPrint;
    QAction* mnuToEmail;
    QAction* mnuToHTML;
    QAction* mnuLyrics;
    QMenu* mnuView;
    QAction* mnuNoteMaker;
    QAction* mnuTranspose;
    QMenu* mnuMove;  // pop-up on the chart
    QAction* mnuSubMove;

    fpSpread* fpSong;

    // Note Maker palette
    DragPanel* picChord;
    std::array<QListWidget*, 4> notes;  // root, accidental, quality, extension
    QToolButton* cmdCh;                 // build
    QToolButton* cmdCLRnotes;           // clear
    QToolButton* Command17;             // hide

    // Text import panel
    QFrame* frmImport;
    fpSpread* fpLoad;
    QPushButton* Command2;   // "Title"
    QPushButton* Command3;   // "Chords"
    QPushButton* FlatBttn2;  // "Lyrics"
    QPushButton* cmdDone;    // "Done"
    QPushButton* FlatBttn1;  // "Clear"
    QToolButton* Command11;  // help

    // Attach panel
    AttachPanel* frmAssign;

    QString pendingChord;
    QString importMode;  // "title", "chords", "lyrics" or empty

    // The none item that ends every palette list.
    static const QString noneItem;

public Q_SLOTS:
    void Form_Resize();

    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuAttachToDB_Click();
    void mnuImport_Click();
    void mnuClose_Click();
    void mnuAddPage_Click();
    void mnuDelPage_Click();
    void mnuPrint_Click();
    void mnuToEmail_Click();
    void mnuToHTML_Click();
    void mnuLyrics_Click();
    void mnuNoteMaker_Click();
    void mnuTranspose_Click();

    void fpSong_Click(int col, int row);
    void fpSong_RightClick(int clickType, int col, int row, int x, int y);
    void mnuSubMove_Click();
    void fpSong_DragDrop(QObject* source, int x, int y);

    void notes_Click(int index);
    void cmdCh_Click();
    void cmdCLRnotes_Click();
    void Command17_Click();

    void Command2_Click();
    void Command3_Click();
    void FlatBttn2_Click();
    void fpLoad_Click(int col, int row);
    void FlatBttn1_Click();
    void Command11_Click();
    void cmdDone_Click();

    void fpAttach_Click(int col, int row);
    void cmdSaveAssigned_Click();
    void cmdCloseAssign_Click();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addressPageInView();
    void putBackLiftedChord();
    void buildPalette();
    void buildImportPanel();
    void showPanel(QWidget* panel);
    void hidePanel(QWidget* panel);
    void formatPreviewSheets(fpSpread& preview);

    // The cell a Move emptied, while its chord waits in pendingChord.
    struct LiftedChord {
        int page = 0;
        int col = 0;
        int row = 0;
    };
    std::optional<LiftedChord> lifted_;

    // The chart file this window last opened or saved (a save that failed
    // leaves it as it was), forgotten by New: the file Attach To DB offers.
    // The shared dialog's name may be any window's file.
    QString chartFile_;
};
