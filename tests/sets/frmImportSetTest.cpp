/*
 * Drives the set import window: the files selected in the folder list are read one after another,
 * in list order, by cmdPrintPast_Click. Each file that reads as a set with a date and a known song
 * replaces every play recorded for that date and is copied byte for byte into the saved sets
 * folder. A file with no date or no known song is named in a message but still copied; a file that
 * cannot be read is named and left alone. A failed copy is named and the import goes on. One
 * "Done!" box ends every run, selection or not.
 */
#include "SetFileFixture.h"

#include "platform/ui/FileLists.h"
#include "sets/frmImportSet.h"
#include "shell/Module1.h"

#include <QLabel>

namespace {

class ImportSetTest : public SetFileFixture {
protected:
    void SetUp() override
    {
        SetFileFixture::SetUp();
        for (const QString& title : QStringList{"Amazing Grace", "It's Señor's Song", "Holy", "Other"})
            exec("INSERT INTO songs (title) VALUES (?)", {title});
        // The source folder must exist before Dir1 can be pointed at it.
        QDir().mkpath(source());
    }
    // With no name this gives the source folder itself.
    QString source(const QString& name = QString()) const { return path("elsewhere/" + name); }

    frmImportSet* open()
    {
        mdi().show();
        EXPECT_TRUE(mdi().mnuImportSet->isEnabled());
        mdi().mnuImportSet_Click();
        // Opened through the menu, then fetched from the registry.
        return WindowRegistry::instance().find<frmImportSet>();
    }
    // Opens the window on the folder and selects the named files.
    frmImportSet* openAt(const QString& folder, const QStringList& names)
    {
        frmImportSet* w = open();
        // Pointing Dir1 at the folder fills File1 with its files, which the loop then selects.
        EXPECT_TRUE(w->Dir1->setPath(folder));
        for (const QString& name : names) {
            const QList<QListWidgetItem*> items = w->File1->findItems(name, Qt::MatchExactly);
            // A name missing from the list is reported here, and the test goes on with the rest.
            EXPECT_EQ(items.size(), 1) << name.toStdString();
            for (QListWidgetItem* item : items)
                item->setSelected(true);
        }
        return w;
    }
    int allPlays() { return count("SELECT COUNT(*) FROM played_on"); }
};

TEST_F(ImportSetTest, RecordsAndCopiesEachSelectedFileInListOrderThenSaysDoneOnce)
{
    // Twenty-four rows fill rows 2 to 25, and only the last holds a title.
    std::vector<Row> toRow25(24);  // rows 2 to 25
    toRow25.back().title = "Holy";
    writeSet(source("c.set"), "03/15/26", toRow25);
    // Typed Title is no song in the database, and Amazing Grace twice is recorded as one play, so
    // this date gets one play.
    writeSet(source("a.set"), "03/01/26", {{"Amazing Grace"}, {"Typed Title"}, {"Amazing Grace"}});
    writeSet(source("b.set"), "03/08/26", {{"It's Señor's Song", true}, {"Other"}});
    writeSet(source("not chosen.set"), "03/22/26", {{"Holy"}});
    frmImportSet* w = openAt(source(), {"c.set", "a.set", "b.set"});
    EXPECT_EQ(w->windowTitle(), "Import Sets");
    msgBox.expect("Done!", vbOK, "Quirevale");
    w->cmdPrintPast_Click();
    EXPECT_EQ(msgBox.shown().size(), 1u);
    EXPECT_EQ(msgBox.shown().back().icon(), vbInformation);

    EXPECT_EQ(playsOf("03/01/26"), QStringList{"Amazing Grace"});
    EXPECT_EQ(playsOf("03/08/26"), (QStringList{"It's Señor's Song", "Other"}));
    EXPECT_EQ(playsOf("03/15/26"), QStringList{"Holy"});
    // One play each from a.set and c.set, two from b.set: 4.
    EXPECT_EQ(allPlays(), 4);
    for (const QString& name : QStringList{"a.set", "b.set", "c.set"})
        EXPECT_EQ(readBytes(savedSets(name)), readBytes(source(name))) << name.toStdString();
    EXPECT_FALSE(QFile::exists(savedSets("not chosen.set")));
    // The list is in name order, so c.set is read last though it was selected first.
    EXPECT_EQ(w->fpSet->text(2, 1), "03/15/26") << "the sheet holds the last file, in list order";
}

TEST_F(ImportSetTest, TitlesOfEveryRowOfALongSetAreTestedAndRecorded)
{
    std::vector<Row> rows(49);  // rows 2 to 50, as "Clear Set" makes them
    // A title at row 26 and at row 50 shows that rows past 25 are read.
    rows[24].title = "Holy";    // row 26
    rows[48].title = "Other";   // row 50
    writeSet(source("long.set"), "03/01/26", rows);
    frmImportSet* w = openAt(source(), {"long.set"});
    msgBox.expect("Done!");
    w->cmdPrintPast_Click();
    EXPECT_EQ(playsOf("03/01/26"), (QStringList{"Holy", "Other"}));
    EXPECT_EQ(allPlays(), 2);
}

TEST_F(ImportSetTest, NothingSelectedOnlySaysDone)
{
    writeSet(source("a.set"), "03/01/26", {{"Holy"}});
    frmImportSet* w = openAt(source(), {});
    msgBox.expect("Done!");
    w->cmdPrintPast_Click();
    EXPECT_EQ(allPlays(), 0);
    // With nothing selected nothing is copied, even though a.set lies in the source folder.
    EXPECT_FALSE(QFile::exists(savedSets("a.set")));
}

TEST_F(ImportSetTest, ReplacesEveryPlayOfTheDateWithoutAsking)
{
    // One play on the date that will be imported and one on another date, which must survive.
    exec("INSERT INTO played_on (title, played_date, songID) VALUES ('Other', '03/01/26', 4), "
         "('Holy', '02/22/26', 3)");
    writeSet(source("a.set"), "03/01/26", {{"Amazing Grace"}});
    // A file already in the saved-sets folder with that name is replaced.
    writeBytes(savedSets("a.set"), "older");
    frmImportSet* w = openAt(source(), {"a.set"});
    msgBox.expect("Done!");
    w->cmdPrintPast_Click();
    EXPECT_EQ(playsOf("03/01/26"), QStringList{"Amazing Grace"});
    EXPECT_EQ(playsOf("02/22/26"), QStringList{"Holy"});
    EXPECT_EQ(readBytes(savedSets("a.set")), readBytes(source("a.set")));
}

// Importing from the saved sets folder records plays but leaves the file untouched and adds no
// copy.
TEST_F(ImportSetTest, FromTheSavedSetsFolderItselfRecordsButCopiesNothing)
{
    writeSet(savedSets("here.set"), "03/01/26", {{"Holy"}});
    const QByteArray before = readBytes(savedSets("here.set"));
    frmImportSet* w = open();
    // The window opens on the saved sets folder, so its one file is item 0.
    ASSERT_EQ(w->Dir1->path(), QDir::cleanPath(savedSets()));
    w->File1->item(0)->setSelected(true);
    msgBox.expect("Done!");
    w->cmdPrintPast_Click();
    EXPECT_EQ(playsOf("03/01/26"), QStringList{"Holy"});
    EXPECT_EQ(readBytes(savedSets("here.set")), before);
    EXPECT_EQ(QDir(savedSets()).entryList(QDir::Files), QStringList{"here.set"});
}

TEST_F(ImportSetTest, SetWithoutDateOrKnownSongIsNamedNotRecordedButCopied)
{
    writeSet(source("no date.set"), "", {{"Holy"}});
    writeSet(source("no songs.set"), "03/08/26", {{"Typed Only"}});
    writeSet(source("ok.set"), "03/15/26", {{"Other"}});
    frmImportSet* w = openAt(source(), {"no date.set", "no songs.set", "ok.set"});
    msgBox.expect("The fileno date.set does not have a date associated with it.\r"
                  "Please open the file with the Set List module, assign a date and save it there.",
                  vbOK, "Quirevale");
    msgBox.expect("The fileno songs.set does not have any songs assigned to it.\r"
                  "Please open the file with the Set List module, assign at least one song and save it there.");
    msgBox.expect("Done!");
    w->cmdPrintPast_Click();
    // The first box, for the file with no date, carries no icon.
    EXPECT_EQ(msgBox.shown()[0].icon(), 0);
    // Only ok.set is recorded, yet all three files are copied.
    EXPECT_EQ(allPlays(), 1);
    EXPECT_EQ(playsOf("03/15/26"), QStringList{"Other"});
    for (const QString& name : QStringList{"no date.set", "no songs.set", "ok.set"})
        EXPECT_TRUE(QFile::exists(savedSets(name))) << name.toStdString();
}

TEST_F(ImportSetTest, DateCellThatHoldsNoRealDateCountsAsNoDate)
{
    // Written by hand: a date cell of plain text that no date cell would take.
    fpSpread sheet;
    SetSheet::makeEmpty(sheet);
    sheet.setCellTypePlain(2, 1, 2, 1);
    sheet.setText(2, 1, "next Sunday");
    sheet.setText(2, 2, "Holy");
    ASSERT_TRUE(grid::SnapshotFile::save(sheet.grid(), source("words.set")));
    frmImportSet* w = openAt(source(), {"words.set"});
    msgBox.expect("does not have a date associated with it.");
    msgBox.expect("Done!");
    w->cmdPrintPast_Click();
    EXPECT_EQ(allPlays(), 0);
}

TEST_F(ImportSetTest, BadFilesAreNamedAndChangeNeitherPlaysNorSavedSets)
{
    exec("INSERT INTO played_on (title, played_date, songID) VALUES ('Holy', '03/08/26', 3)");
    const auto bad = writeBadSets(source());
    writeSet(source("zz good.set"), "03/15/26", {{"Other"}});
    QStringList names;
    for (const auto& [name, why] : bad)
        names << name;
    names << "zz good.set";
    frmImportSet* w = openAt(source(), names);
    // List order is name order.
    for (const QString& name : QStringList{"damaged.set", "foreign.set", "huge.set", "truncated.set"})
        msgBox.expect("The file " + name + " could not be read as a set file; it was not imported.");
    msgBox.expect("Done!");
    w->cmdPrintPast_Click();
    // Only the earlier play and the good file's play remain; the bad files changed no plays.
    EXPECT_EQ(allPlays(), 2);
    EXPECT_EQ(playsOf("03/08/26"), QStringList{"Holy"});
    EXPECT_EQ(playsOf("03/15/26"), QStringList{"Other"});
    EXPECT_EQ(QDir(savedSets()).entryList(QDir::Files), QStringList{"zz good.set"});
}

TEST_F(ImportSetTest, FailedCopyIsNamedAndTheImportGoesOn)
{
    writeSet(source("a.set"), "03/01/26", {{"Holy"}});
    writeSet(source("b.set"), "03/08/26", {{"Other"}});
    ASSERT_TRUE(QDir().mkpath(savedSets("a.set")));  // a folder stands where the copy would go
    frmImportSet* w = openAt(source(), {"a.set", "b.set"});
    msgBox.expect("The file a.set could not be copied into the saved sets folder.");
    msgBox.expect("Done!");
    w->cmdPrintPast_Click();
    // The play is recorded before the copy is tried, so a failed copy does not undo it.
    EXPECT_EQ(playsOf("03/01/26"), QStringList{"Holy"}) << "recorded before the copy";
    EXPECT_TRUE(QFileInfo(savedSets("a.set")).isDir());
    EXPECT_EQ(readBytes(savedSets("b.set")), readBytes(source("b.set")));
    EXPECT_EQ(QDir(savedSets()).entryList(QDir::Files), QStringList{"b.set"}) << "no half-written file is left";
}

}  // namespace
