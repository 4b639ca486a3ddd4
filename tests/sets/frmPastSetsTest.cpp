/*
 * Drives the past-sets viewer through the main window's button and checks what it lists, shows,
 * prints and emails. The fixture writes set files into the saved-sets folder, so each test creates
 * its files before calling open(), which clicks Past Sets and fetches the new window from the
 * registry. click() selects a file by its exact name and then calls the list's click handler, and
 * that handler is what loads the file into the fpSetPast grid. The print and email buttons act on
 * whatever the grid holds at that moment.
 */
#include "SetFileFixture.h"

#include "common/SharedRows.h"
#include "platform/ui/FileLists.h"
#include "sets/frmPastSets.h"
#include "support/PdfText.h"

#include <QPushButton>
#include <QTextEdit>

namespace {

class PastSetsTest : public SetFileFixture {
protected:
    // The enabled check is an EXPECT, so a disabled button still gets clicked; find() then returns
    // null, which is why every caller asserts on the result.
    frmPastSets* open()
    {
        mdi().show();
        EXPECT_TRUE(mdi().cmdPastSets->isEnabled());
        mdi().cmdPastSets_Click();
        return WindowRegistry::instance().find<frmPastSets>();
    }
    static void click(frmPastSets* w, const QString& name)
    {
        // ASSERT inside a void helper only leaves the helper, so a missing or doubled name records
        // a failure and skips the click rather than ending the test.
        const QList<QListWidgetItem*> items = w->File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        w->File1->setCurrentItem(items.front());
        // Making the item current does not load anything by itself; the handler is called
        // directly, as a user's click would call it.
        w->File1_Click();
    }
};

TEST_F(PastSetsTest, OpensAtTheSavedSetsListingSetFilesOfAnyCaseOnly)
{
    writeSet(savedSets("b.set"), "03/08/26", {{"B"}});
    writeSet(savedSets("A.SET"), "03/01/26", {{"A"}});
    writeBytes(savedSets("notes.txt"), "x");
    writeBytes(savedSets("old.settings"), "x");
    QDir().mkpath(savedSets("folder.set"));
    // Both rows start non-zero so the test can show that opening the viewer resets them to 0.
    pickedSongRow = 3;
    targetSetRow = 4;

    frmPastSets* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Past Sets");
    EXPECT_EQ(w->Dir1->path(), QDir::cleanPath(savedSets()));
    // Only regular files whose extension is .set, in any case, are listed; the .txt file, the
    // .settings file and the folder named folder.set are all left out.
    EXPECT_EQ(w->File1->names(), (QStringList{"A.SET", "b.set"}));
    EXPECT_TRUE(w->File1->selectedNames().isEmpty());
    EXPECT_EQ(pickedSongRow, 0) << "a pick waiting in the set list is dropped";
    EXPECT_EQ(targetSetRow, 0);
    // The drive box must hold the drive of the starting folder, checked as a prefix of the
    // saved-sets path.
    EXPECT_TRUE(QDir::cleanPath(savedSets()).startsWith(QDir::cleanPath(w->Drive1->drive())));
}

TEST_F(PastSetsTest, ShowsTheClickedSetWithItsColoursAtFixedWidths)
{
    writeSet(savedSets("Set For 03_08_26.set"), "03/08/26",
             {{"It's Señor's Song", true}, {"Plain"}, {"Third"}});
    frmPastSets* w = open();
    click(w, "Set For 03_08_26.set");
    fpSpread* g = w->fpSetPast;
    EXPECT_EQ(g->text(2, 1), "03/08/26");
    EXPECT_EQ(g->text(2, 2), "It's Señor's Song");
    // The entry written with the flag set gets the sheet-music colour and the unflagged row stays
    // white; the title with an apostrophe and accents must come through unchanged.
    EXPECT_EQ(g->backColor(2, 2), SetSheet::sheetMusicFlagColor);
    EXPECT_EQ(g->backColor(2, 3), SetSheet::white);
    EXPECT_EQ(g->colWidth(1), 20.62);
    EXPECT_EQ(g->colWidth(2), 35.75);
    EXPECT_EQ(g->activeRow(), 0);
}

TEST_F(PastSetsTest, FileThatIsNotASetIsNamedAndTheEmptySheetShown)
{
    writeSet(savedSets("good.set"), "03/08/26", {{"Shown Before"}});
    // writeBadSets yields name and reason pairs. The good set is shown first so the test can prove
    // that a failed load empties the grid instead of leaving the previous set showing.
    for (const auto& [name, why] : writeBadSets(savedSets())) {
        SCOPED_TRACE(name.toStdString());
        frmPastSets* w = open();
        click(w, "good.set");
        ASSERT_EQ(w->fpSetPast->text(2, 2), "Shown Before");
        msgBox.expect("The file " + name + " could not be shown as a set.");
        click(w, name);
        // Besides the fixed sentence, the prompt must also carry the reason for that particular
        // bad file.
        EXPECT_TRUE(msgBox.shown().back().prompt.contains(why)) << msgBox.shown().back().prompt.toStdString();
        EXPECT_TRUE(w->fpSetPast->text(2, 2).isEmpty()) << "never the previous set under this name";
        EXPECT_TRUE(w->fpSetPast->text(2, 1).isEmpty());
        EXPECT_EQ(w->fpSetPast->text(1, 1), "Set List For:");
        // After a failure the grid is back to its blank layout: the label in cell (1,1), 25 rows,
        // and column 2 at its usual width.
        EXPECT_EQ(w->fpSetPast->maxRows(), 25);
        EXPECT_EQ(w->fpSetPast->colWidth(2), 35.75);
    }
}

TEST_F(PastSetsTest, PrintsTheEmptySheetBeforeAnyFileAndTheShownSetAfter)
{
    // PrintCapture collects every printed page as a PDF, in order, so pdfs()[0] is the print made
    // before any file was chosen.
    PrintCapture capture;
    writeSet(savedSets("s.set"), "03/08/26", {{"First Title"}, {"Second Title"}});
    frmPastSets* w = open();
    w->cmdPrintPast->click();
    click(w, "s.set");
    w->cmdPrintPast->click();
    const QStringList pdfs = capture.pdfs();
    ASSERT_EQ(pdfs.size(), 2);
    EXPECT_TRUE(pdfText(pdfs[0]).contains("Set List For:"));
    EXPECT_FALSE(pdfText(pdfs[0]).contains("First Title"));
    EXPECT_TRUE(pdfText(pdfs[1]).contains("Second Title"));
}

TEST_F(PastSetsTest, EmailHandsOverADatedSetAndIgnoresAnUndatedOne)
{
    writeSet(savedSets("undated.set"), "", {{"Lonely"}});
    // The first two titles check that the email body escapes HTML and keeps the apostrophe.
    writeSet(savedSets("dated.set"), "03/08/26", {{"Amazing & <Grace>"}, {"It's Well"}, {""}});  // "Part 4", no title
    frmPastSets* w = open();
    w->cmdEpastSet->click();
    click(w, "undated.set");
    // With an undated set shown, both clicks must open no email window.
    w->cmdEpastSet->click();
    EXPECT_EQ(WindowRegistry::instance().find<frmEmail>(), nullptr);

    click(w, "dated.set");
    w->cmdEpastSet->click();
    frmEmail* email = WindowRegistry::instance().find<frmEmail>();
    ASSERT_NE(email, nullptr);
    const QString body = email->txtMsg->toPlainText();
    EXPECT_TRUE(body.contains("Amazing &amp; &lt;Grace&gt;"));
    EXPECT_TRUE(body.contains("It's Well"));
    EXPECT_TRUE(body.contains("Part 4")) << "the labels below the last title";
    // The add-note button must be visible on the email window opened from a set.
    EXPECT_FALSE(email->cmdAddNote->isHidden());
}

TEST_F(PastSetsTest, BrowserFollowsFoldersAndDrivesAndNamesAnUnavailableDrive)
{
    QDir().mkpath(path("elsewhere/deeper"));
    writeSet(path("elsewhere/x.set"), "03/08/26", {{"X"}});
    frmPastSets* w = open();
    ASSERT_TRUE(w->Dir1->setPath(path("elsewhere")));
    EXPECT_EQ(w->File1->names(), QStringList{"x.set"});
    EXPECT_EQ(w->File1->path(), QDir::cleanPath(path("elsewhere")));
    EXPECT_FALSE(w->Dir1->findItems("  deeper", Qt::MatchEndsWith).isEmpty()) << "subfolders are offered";

    // A volume that went away after the list was made.
    w->Drive1->addDrive(path("unplugged"), "USB");
    w->Drive1->setCurrentIndex(w->Drive1->count() - 1);
    msgBox.expect("Device Unavailable", vbOK, "Quirevale");
    w->Drive1_Change();
    // After the warning the folder list keeps its last folder, while the drive box stays on the
    // drive that failed.
    EXPECT_EQ(w->Dir1->path(), QDir::cleanPath(path("elsewhere")));
    EXPECT_EQ(w->Drive1->drive(), path("unplugged")) << "the drive list stays on the chosen drive";

    w->Drive1->setCurrentIndex(0);  // the root folder
    w->Drive1_Change();
    EXPECT_EQ(w->Dir1->path(), QDir::rootPath());
}

TEST_F(PastSetsTest, MissingSavedSetsFolderStartsInTheCurrentFolderSilently)
{
    // No message box is scripted here, so opening without the folder must fall back to the current
    // folder without asking anything.
    ASSERT_TRUE(QDir(savedSets()).removeRecursively());
    frmPastSets* w = open();
    EXPECT_EQ(w->Dir1->path(), QDir::cleanPath(QDir::currentPath()));
    EXPECT_EQ(w->File1->path(), w->Dir1->path());
}

}  // namespace
