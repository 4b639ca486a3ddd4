/*
 * Tests of the backup window, which copies the database and three data folders (saved sets, set
 * designs, schedules) out of and back into the program folder, one check box for each, and which
 * can also empty the database. The `BackupTest` fixture reaches the window through the registry
 * and supplies a temporary "away" folder as the backup target. It also has helpers that tick
 * boxes, write and read files, seed every table, and dump the tables as text for before/after
 * comparisons. Each test queues dialog choices and expected message boxes first, then runs a
 * command and inspects the requests shown, the files and the rows. For each command, one dialog is
 * shown per ticked item, in box order.
 */
#include "library/frmBackup.h"

#include "common/Records.h"
#include "platform/grid/fpSpread.h"
#include "platform/core/Failure.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"
#include "sets/frmSetList.h"
#include "team/frmSchedule.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each test gets a fresh program folder from `ProgramFolderFixture` plus its own temporary backup
// target.
class BackupTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Every backup and restore path in these tests sits under `away`, so it must have been
        // created.
        ASSERT_TRUE(away.isValid());
    }

    // Every step goes through the registry's `open` rather than a kept pointer, so each step works
    // on the backup window as the registry returns it at that moment.
    frmBackup* window() { return WindowRegistry::instance().open<frmBackup>(); }

    // All four boxes are cleared first, so after a call exactly the given indices are ticked and
    // `tick({})` ticks none. Indices 0 to 3 are Database, Saved Sets, Set Designs and Schedules.
    void tick(std::initializer_list<int> indices)
    {
        for (int i = 0; i < 4; ++i)
            window()->ckBU[i]->setChecked(false);
        for (int i : indices)
            window()->ckBU[i]->setChecked(true);
    }

    QString awayPath(const QString& relative) const { return QDir(away.path()).filePath(relative); }

    // Missing parent folders are created first. Being a void helper, a failed open ends only this
    // helper, with the failure recorded.
    static void writeFile(const QString& file, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        f.write(content);
    }
    // A file that cannot be opened reads as "<missing>", so it never compares equal to an expected
    // content, even an empty one.
    static QByteArray readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // At least one row goes into each table that `dump` reads. The apostrophes in "O'Brien's Song"
    // check quoting, and the `played_on` rows point at song IDs 1 and 2, which the two inserts
    // receive in a fresh database.
    void addLibrary()
    {
        exec("INSERT INTO songs (title, artist, cat1) VALUES (?, ?, ?)", {"Be Thou My Vision", "Trad.", "Hymns"});
        exec("INSERT INTO songs (title, artist, cat1) VALUES (?, ?, ?)", {"O'Brien's Song", "Ann", "Hymns"});
        exec("INSERT INTO played_on (title, played_date, songID) VALUES (?, ?, ?)", {"Be Thou My Vision", "02/22/26", 1});
        exec("INSERT INTO played_on (title, played_date, songID) VALUES (?, ?, ?)", {"O'Brien's Song", "03/01/26", 2});
        exec("INSERT INTO schedule (player, instrument, pdate) VALUES (?, ?, ?)", {"Ann Lee", "Piano", "03/01/26"});
        exec("INSERT INTO categories (name, description) VALUES (?, ?)", {"Praise", "Upbeat"});
        exec("INSERT INTO personell (fName, lName, role) VALUES (?, ?, ?)", {"Ann", "Lee", "Piano"});
        exec("INSERT INTO vacation (personID, vdate) VALUES (?, ?)", {1, "04/05/26"});
        exec("INSERT INTO notes (post_date, notes, notify_date) VALUES (?, ?, ?)", {"03/01/26", "Call Bob", "03/09/26"});
        exec("INSERT INTO special_music (song_name, play_date) VALUES (?, ?)", {"Solo", "03/15/26"});
    }

    // Every row of the tables a backup must carry, as text.
    QString dump()
    {
        // Rows are joined with '|' between values and each table ends with a newline, so an
        // emptied table still leaves its own empty line. Two dumps are equal only if every table
        // matches row for row.
        QString all;
        for (const char* sql : {"SELECT ID, title, artist, cat1 FROM songs ORDER BY ID",
                                "SELECT ID, title, played_date, songID FROM played_on ORDER BY ID",
                                "SELECT player, instrument, pdate FROM schedule ORDER BY ID",
                                "SELECT name FROM categories ORDER BY ID", "SELECT fName FROM personell ORDER BY ID",
                                "SELECT notes FROM notes ORDER BY ID", "SELECT song_name FROM special_music ORDER BY ID"}) {
            db::Recordset rs = dbConnection.query(QString::fromLatin1(sql));
            for (; !rs.atEnd(); rs.next())
                for (int c = 0; c < 4; ++c)
                    all += rs.text(c) + QLatin1Char('|');
            // The newline is added even when a table returns no rows, so one table's rows can
            // never shift into another's place.
            all += QLatin1Char('\n');
        }
        return all;
    }

    // This is the backup target shared by a whole test. It and everything in it are removed when
    // the fixture is destroyed.
    QTemporaryDir away;
};

// The window must be reachable from the Utilities menu and must open with all four items present
// and unticked.
TEST_F(BackupTest, UtilitiesMenu_OpensTheWindowWithNothingTicked)
{
    ASSERT_TRUE(mdi().mnuBackupFiles->isEnabled());
    mdi().mnuBackupFiles->trigger();
    frmBackup* opened = WindowRegistry::instance().find<frmBackup>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), "Backup Files");
    const char* captions[] = {"Database", "Saved Sets", "Set Designs", "Schedules"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(opened->ckBU[i]->text(), captions[i]);
        EXPECT_FALSE(opened->ckBU[i]->isChecked());
    }
}

// With nothing ticked, neither command asks for a folder or shows a box.
TEST_F(BackupTest, NothingTicked_SaveAndRestoreDoNothing)
{
    tick({});
    window()->cmdBack_Click();
    window()->cmdRestore_Click();
    EXPECT_TRUE(msgBox.shown().empty());
    EXPECT_TRUE(dialog.shown().empty());
}

// Each ticked item gets its own save dialog, with its own suggested name and `cancelError` set. A
// cancel skips only that item and shows no box.
TEST_F(BackupTest, CancelledDialogs_SkipTheirItemsSilently)
{
    tick({0, 1, 2, 3});
    // One cancel is queued per ticked item, so all four dialogs are answered and the test can
    // count them.
    for (int i = 0; i < 4; ++i)
        dialog.cancel();
    window()->cmdBack_Click();
    EXPECT_TRUE(msgBox.shown().empty());
    ASSERT_EQ(dialog.shown().size(), 4u);
    const char* names[] = {"Copy Database Here", "Copy Saved Sets Here", "Copy Set Designs Here",
                           "Copy Schedules Here"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog.shown()[i].fileName, names[i]);
        EXPECT_EQ(dialog.shown()[i].mode, CommonDialog::Mode::Save);
        EXPECT_TRUE(dialog.shown()[i].cancelError);
    }

    // A cancelled item among chosen ones is neither listed nor reported.
    tick({1, 3});
    // With boxes 1 and 3 ticked, the first dialog (Saved Sets) is cancelled and the second
    // (Schedules) chosen. The single success box then names only Schedules.
    dialog.cancel();
    dialog.choose(awayPath("Copy Schedules Here"));
    msgBox.expect("Copied Schedules To: ", vbOK, "Copy(s) Sucessfull!");
    window()->cmdBack_Click();
    ASSERT_EQ(msgBox.shown().size(), 1u);
    EXPECT_FALSE(msgBox.shown()[0].prompt.contains("Saved Sets"));
    EXPECT_EQ(dialog.shown().back().fileName, "Copy Schedules Here");
}

// A full backup followed by a restore into a newly made program folder must bring back every table
// row and every data file, including files in subfolders.
TEST_F(BackupTest, BackupThenRestoreIntoFreshProgramFolder_GivesBackTheSameData)
{
    addLibrary();
    writeFile(path("saved sets/Set For 03_01_26.set"), "set one");
    writeFile(path("set designs/Sunday.sdl"), "design");
    writeFile(path("schedules/March.scd"), "schedule");
    writeFile(path("schedules/old/Feb.scd"), "older schedule");
    // This snapshot is taken before the backup, so the final comparison proves that the restore
    // reproduced it.
    const QString before = dump();

    tick({0, 1, 2, 3});
    // Only the folder of each chosen path is used. The database goes straight into that folder,
    // and each data folder into a subfolder of its own name, as the expected prompt shows.
    dialog.choose(awayPath("Copy Database Here"));
    dialog.choose(awayPath("Copy Saved Sets Here"));
    dialog.choose(awayPath("Copy Set Designs Here"));
    dialog.choose(awayPath("Copy Schedules Here"));
    msgBox.expect("Copied Database To: ", vbOK, "Copy(s) Sucessfull!");
    window()->cmdBack_Click();
    ASSERT_EQ(msgBox.shown().size(), 1u);
    // In the expected text the chosen folder uses native separators, and the data folder names
    // follow a '/'.
    const QString awayShown = QDir::toNativeSeparators(away.path());
    EXPECT_EQ(msgBox.shown()[0].prompt,
              "Copied Database To: " + awayShown + "/\n\n" + "Copied Saved Sets To: " + awayShown +
                  "/saved sets\n\n" + "Copied Set Designs To: " + awayShown + "/set designs\n\n" +
                  "Copied Schedules To: " + awayShown + "/schedules\n\n");
    // All four items are reported together in one OK-only box.
    EXPECT_EQ(msgBox.shown()[0].buttons(), vbOKOnly);

    // A new program folder, as after reinstalling.
    QTemporaryDir fresh;
    // The reopened connection must land on the fresh folder, so the database is closed and
    // `QUIREVALE_HOME` is pointed there before `openDatabase` runs.
    makeProgramFolder(fresh.path());
    dbConnection.close();
    qputenv("QUIREVALE_HOME", fresh.path().toLocal8Bit());
    QString error;
    ASSERT_TRUE(Module1::openDatabase(&error)) << error.toStdString();
    // The fresh database lacks the seeded rows, so if the dumps differ here, matching afterwards
    // can only come from the restore.
    ASSERT_NE(dump(), before);

    // A restore takes the database from the chosen folder itself and each data folder from the
    // folder it was saved into. The "Restore ... From" names are not files on disk.
    dialog.choose(awayPath("Restore Database From"));
    dialog.choose(awayPath("saved sets/Restore Saved Sets From"));
    dialog.choose(awayPath("set designs/Restore Set Designs From"));
    dialog.choose(awayPath("schedules/Restore Schedules From"));
    msgBox.expect("Restored Database To: ", vbOK, "Copy(s) Sucessfull!");
    window()->cmdRestore_Click();
    // Two boxes are expected: the backup's earlier success box and the restore's.
    ASSERT_EQ(msgBox.shown().size(), 2u);
    EXPECT_EQ(msgBox.shown()[1].prompt,
              "Restored Database To: " + awayShown + "/\n\n" + "Restored Saved Sets To: " + awayShown +
                  "/saved sets\n\n" + "Restored Set Designs To: " + awayShown + "/set designs\n\n" +
                  "Restored Schedules To: " + awayShown + "/schedules\n\n");
    dialog.verify();

    // The restore replaces the file in the current program folder and reopens the connection on
    // it.
    EXPECT_EQ(dbConnection.path(), QDir(fresh.path()).filePath("db1.mdb"));
    EXPECT_EQ(dump(), before);
    const QDir home(fresh.path());
    EXPECT_EQ(readFile(home.filePath("saved sets/Set For 03_01_26.set")), "set one");
    EXPECT_EQ(readFile(home.filePath("set designs/Sunday.sdl")), "design");
    EXPECT_EQ(readFile(home.filePath("schedules/March.scd")), "schedule");
    EXPECT_EQ(readFile(home.filePath("schedules/old/Feb.scd")), "older schedule");
    // Only `db1.mdb` may remain, so no scratch or journal copy with that prefix is left beside it.
    EXPECT_EQ(home.entryList({"db1.mdb*"}, QDir::Files), QStringList{"db1.mdb"}) << "no scratch copies left";

    // The restored database takes new data like the old one did.
    exec("INSERT INTO songs (title) VALUES (?)", {"After restore"});
    // Three rows means the two restored songs plus the new one, so the restored file is writable.
    EXPECT_EQ(count("SELECT COUNT(*) FROM songs"), 3);
    // The connection is closed while `fresh` still exists, because that folder is deleted when the
    // test ends.
    dbConnection.close();
}

// The backup must contain rows that WAL mode leaves in the log beside the file, not only what was
// checkpointed.
TEST_F(BackupTest, DatabaseBackup_HoldsEveryCommittedChangeWhateverTheJournal)
{
    // With a write-ahead log the newest rows sit beside db1.mdb until a
    // checkpoint: a plain copy of the file would lose them.
    exec("PRAGMA journal_mode = WAL");
    addLibrary();
    tick({0});
    dialog.choose(awayPath("Copy Database Here"));
    msgBox.expect("Copied Database To: ");
    window()->cmdBack_Click();

    // Only `db1.mdb` is copied to a folder of its own, so no WAL file from the backup can supply
    // the rows the counts look for.
    QTemporaryDir alone;
    ASSERT_TRUE(QFile::copy(awayPath("db1.mdb"), QDir(alone.path()).filePath("db1.mdb")));
    db::Connection copy;
    QString error;
    // The copy must open against the program's schema, and both seeded tables must show their 2
    // rows.
    ASSERT_TRUE(copy.open(QDir(alone.path()).filePath("db1.mdb"), databaseSchema(), &error)) << error.toStdString();
    db::Recordset rs = copy.query("SELECT COUNT(*) FROM songs");
    EXPECT_EQ(rs.text(0), "2");
    db::Recordset plays = copy.query("SELECT COUNT(*) FROM played_on");
    EXPECT_EQ(plays.text(0), "2");
}

// A second backup into the same target must overwrite files that are already there and still count
// as a success.
TEST_F(BackupTest, BackingUpAFolderTwice_ReplacesItsFilesWithoutError)
{
    writeFile(path("saved sets/a.set"), "first");
    tick({1});
    dialog.choose(awayPath("Copy Saved Sets Here"));
    msgBox.expect("Copied Saved Sets To: ");
    window()->cmdBack_Click();

    writeFile(path("saved sets/a.set"), "second");
    dialog.choose(awayPath("Copy Saved Sets Here"));
    msgBox.expect("Copied Saved Sets To: ");
    window()->cmdBack_Click();
    // Both runs must show a success box and no error box.
    EXPECT_EQ(msgBox.shown().size(), 2u) << "an existing folder is no failure";
    EXPECT_EQ(readFile(awayPath("saved sets/a.set")), "second");
}

// A data folder missing from the program folder still backs up as an empty folder of that name,
// with a success box.
TEST_F(BackupTest, MissingDataFolderInProgramFolder_IsNoFailure)
{
    ASSERT_TRUE(QDir(path("schedules")).removeRecursively());
    tick({3});
    dialog.choose(awayPath("Copy Schedules Here"));
    msgBox.expect("Copied Schedules To: ");
    window()->cmdBack_Click();
    EXPECT_EQ(msgBox.shown().size(), 1u);
    // The target subfolder is created even though there was nothing to copy into it.
    EXPECT_TRUE(QFileInfo(awayPath("schedules")).isDir());
}

// Blocking one target must fail only its own items: the success box lists the rest, and one
// critical box lists each failure.
TEST_F(BackupTest, UnwritableTarget_ReportsEachFailedItemAndCopiesTheOthers)
{
    writeFile(path("saved sets/a.set"), "set");
    writeFile(path("set designs/b.sdl"), "design");
    // A file where a folder is expected cannot be written into, not even by root.
    writeFile(awayPath("blocked"), "not a folder");

    // Database and Set Designs point under the file "blocked" and fail, while Saved Sets points at
    // `away` and succeeds.
    tick({0, 1, 2});
    dialog.choose(awayPath("blocked/Copy Database Here"));
    dialog.choose(awayPath("Copy Saved Sets Here"));
    dialog.choose(awayPath("blocked/Copy Set Designs Here"));
    msgBox.expect("Copied Saved Sets To: ", vbOK, "Copy(s) Sucessfull!");
    msgBox.expect("Please Contact Quirevale", vbOK, "Error");
    window()->cmdBack_Click();

    // The success box comes first, then one error box covering both failures.
    ASSERT_EQ(msgBox.shown().size(), 2u);
    const QString success = msgBox.shown()[0].prompt;
    EXPECT_FALSE(success.contains("Database")) << success.toStdString();
    EXPECT_FALSE(success.contains("Set Designs")) << success.toStdString();
    const MsgBoxRequest& error = msgBox.shown()[1];
    EXPECT_EQ(error.icon(), vbCritical);
    // The error text starts with "Error Number ", gives a "Description: <caption>: " part for each
    // failed item, and names the blocked path in native form.
    EXPECT_TRUE(error.prompt.startsWith("Error Number ")) << error.prompt.toStdString();
    EXPECT_TRUE(error.prompt.contains("Description: Database: ")) << error.prompt.toStdString();
    EXPECT_TRUE(error.prompt.contains("Description: Set Designs: ")) << error.prompt.toStdString();
    EXPECT_TRUE(error.prompt.contains(QDir::toNativeSeparators(awayPath("blocked")))) << error.prompt.toStdString();
    EXPECT_EQ(readFile(awayPath("saved sets/a.set")), "set");
}

// When every ticked item fails, only the error box appears and no success box.
TEST_F(BackupTest, FailedOnlyItem_ShowsNoSuccessBox)
{
    writeFile(awayPath("blocked"), "not a folder");
    tick({0});
    dialog.choose(awayPath("blocked/Copy Database Here"));
    msgBox.expect("Description: Database: ", vbOK, "Error");
    window()->cmdBack_Click();
    EXPECT_EQ(msgBox.shown().size(), 1u);
}

// Choosing the program folder as the target is refused, so a backup never overwrites the live
// database or data files.
TEST_F(BackupTest, BackupOntoTheProgramFolderItself_IsRefusedAndHarmsNothing)
{
    addLibrary();
    writeFile(path("saved sets/a.set"), "set");
    tick({0, 1});
    // Both items choose paths directly inside the program folder, and only one error box is
    // expected for the two of them.
    dialog.choose(path("Copy Database Here"));
    dialog.choose(path("Copy Saved Sets Here"));
    msgBox.expect("program's own", vbOK, "Error");
    window()->cmdBack_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM songs"), 2);
    EXPECT_EQ(readFile(path("saved sets/a.set")), "set");
}

// Choosing a folder inside the data folder as its target is refused, as is restoring from the
// program folder that holds the data folder. Nothing under the data folder may change.
TEST_F(BackupTest, FolderPickedInsideTheDataFolder_IsRefusedAndCopiesNothingIntoIt)
{
    writeFile(path("saved sets/a.set"), "set");
    writeFile(path("saved sets/old/b.set"), "older");
    // The lambda lists every path under "saved sets", subfolders included, in sorted order so that
    // runs compare as equal strings.
    const auto entries = [&] {
        QStringList all;
        QDirIterator it(path("saved sets"), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next();
        all.sort();
        return all.join('\n').toStdString();
    };
    const std::string before = entries();

    // Backup into the data folder itself or a folder in it; restore from the
    // program folder, which holds the data folder.
    tick({1});
    // Both the data folder itself and a folder nested in it must be refused, with the box checked
    // on each pass.
    for (const QString& chosen : {path("saved sets/Copy Saved Sets Here"), path("saved sets/old/Copy Saved Sets Here")}) {
        SCOPED_TRACE(chosen.toStdString());
        dialog.choose(chosen);
        msgBox.expect("program's own folder", vbOK, "Error");
        window()->cmdBack_Click();
        msgBox.verify();
        EXPECT_EQ(entries(), before);
    }
    // Restore refusals appear in a box titled "Quirevale", while backup errors are titled "Error".
    dialog.choose(path("Restore Saved Sets From"));
    msgBox.expect("program's own folder", vbOK, "Quirevale");
    window()->cmdRestore_Click();
    msgBox.verify();
    EXPECT_EQ(entries(), before);
}

// Copying a folder into itself or into a folder inside it must be refused before anything is
// copied, or the copy would keep reaching its own output.
TEST(FileCopyTest, CopyFolderContents_RefusesATargetInsideTheSource)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("data/inner");
    QFile file(QDir(dir.path()).filePath("data/a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString data = QDir(dir.path()).filePath("data");
    for (const QString& target : {data, data + "/inner"}) {
        // The refusal comes back as exactly one problem carrying `PathFileAccessError`, not as one
        // problem per file.
        const QList<FileCopy::Problem> problems = FileCopy::copyFolderContents(data, target);
        ASSERT_EQ(problems.size(), 1) << target.toStdString();
        EXPECT_EQ(problems[0].number, FileCopy::PathFileAccessError);
    }
    // Neither the data file nor a nested "inner" folder may appear inside the target.
    EXPECT_FALSE(QFileInfo::exists(data + "/inner/a.txt"));
    EXPECT_FALSE(QFileInfo::exists(data + "/inner/inner"));
}

// One way to spoil the backup's database file. `damage` receives that file's path and rewrites,
// removes or replaces it.
struct DamagedCase {
    const char* name;
    std::function<void(const QString& backupFile)> damage;
    // The field is null when any refusal will do. Otherwise it holds text the report must contain.
    const char* why = nullptr;  // a part of the refusal, when it matters which check refused
};

// Every wrong or damaged database file is refused. The connection stays open, and the live
// database keeps its rows, its exact bytes and no scratch files.
TEST_F(BackupTest, RestoringAWrongOrDamagedDatabase_IsRefusedAndKeepsTheCurrentOne)
{
    // A genuine backup, large enough to span many pages.
    db::Connection::Transaction many(dbConnection);
    // The 400 inserts run in one transaction, and each title is 20 copies of "Song i ", so the
    // file spans many 4096-byte pages.
    for (int i = 0; i < 400; ++i)
        exec("INSERT INTO songs (title, artist) VALUES (?, ?)", {QString("Song %1 ").arg(i).repeated(20), "x"});
    many.commit();
    tick({0});
    dialog.choose(awayPath("Copy Database Here"));
    msgBox.expect("Copied Database To: ");
    window()->cmdBack_Click();
    const QByteArray genuine = readFile(awayPath("db1.mdb"));
    // The size check makes sure the page-damage cases below reach well past the first pages.
    ASSERT_GT(genuine.size(), 100000);

    // The live data is changed after the backup, so a restore that slipped through would show up
    // as "Still here" going missing.
    exec("DELETE FROM songs");
    exec("INSERT INTO songs (title) VALUES (?)", {"Still here"});
    // This copy of the live file's bytes is compared after each refused restore.
    const QByteArray ours = readFile(path("db1.mdb"));

    // The cases run in this order against the same backup path, and each rewrites or removes the
    // file itself.
    const DamagedCase cases[] = {
        {"text file", [](const QString& f) { writeFile(f, "just some text, not a database"); }},
        {"empty file", [](const QString& f) { writeFile(f, ""); }},
        {"truncated", [&](const QString& f) { writeFile(f, genuine.left(genuine.size() / 2)); }},
        {"overwritten pages",
         [&](const QString& f) {
             QByteArray bytes = genuine;
             // 200 bytes are overwritten at every 4096-byte step starting at 8192, so the first
             // 8192 bytes and the final 4096 stay as they were.
             for (int i = 8192; i < bytes.size() - 4096; i += 4096)
                 bytes.replace(i, 200, QByteArray(200, '\x7f'));
             writeFile(f, bytes);
         }},
        {"foreign database",
         [](const QString& f) {
             // An SQLite file without our tables.
             QFile::remove(f);
             // A separately named Qt connection writes an SQLite file with a songs table but none
             // of the program's other tables.
             QSqlDatabase::addDatabase("QSQLITE", "foreign").setDatabaseName(f);
             {
                 QSqlDatabase db = QSqlDatabase::database("foreign");
                 db.exec("CREATE TABLE songs (ID INTEGER PRIMARY KEY, title TEXT)");
                 db.close();
             }
             // The named connection is removed so it is not left registered for the next case.
             QSqlDatabase::removeDatabase("foreign");
         }},
        // Among the last pages written (songs, far from the schema): the
        // file opens as our database, only reading every page finds it.
        {"inner pages damaged, the schema whole",
         [&](const QString& f) {
             QByteArray bytes = genuine;
             // For example, a 120-page file gets 64 bytes overwritten at the start of pages 112 to
             // 115, which leaves the last four pages intact.
             const int pages = int(bytes.size() / 4096);
             for (int page = pages - 8; page < pages - 4; ++page)
                 bytes.replace(page * 4096, 64, QByteArray(64, '\x7f'));
             writeFile(f, bytes);
         },
         "db1.mdb is damaged: "},
        {"missing", [](const QString& f) { QFile::remove(f); }},
        {"a folder where the file should be", [](const QString& f) { QDir().mkpath(f); }},
    };
    // Each case runs the restore once. `SCOPED_TRACE` ties every failure to the case's name.
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The damage is applied to the backup made above, in place.
        c.damage(awayPath("db1.mdb"));
        dialog.choose(awayPath("Restore Database From"));
        msgBox.expect("The database has not been changed.", vbOK, "Quirevale");
        // The count is taken after `expect` but before the click, so exactly one new box must
        // follow: the refusal, with no success box.
        const size_t boxes = msgBox.shown().size();
        window()->cmdRestore_Click();
        msgBox.verify();
        ASSERT_EQ(msgBox.shown().size(), boxes + 1) << "no success box";
        const QString report = msgBox.shown().back().prompt;
        EXPECT_TRUE(report.startsWith("Error Number ")) << report.toStdString();
        EXPECT_TRUE(report.contains("\nDescription Database: ")) << report.toStdString();
        // Read in a box: a few lines, never the checker's whole report.
        EXPECT_LT(report.size(), 800) << report.toStdString();
        // The report must stay short enough to read in a box: under 800 characters and at most 8
        // newlines.
        EXPECT_LE(report.count('\n'), 8) << report.toStdString();
        if (c.why) {
            EXPECT_TRUE(report.contains(c.why)) << report.toStdString();
        }
        // Only the folder case leaves a directory at the path, and its report must say so.
        if (QFileInfo(awayPath("db1.mdb")).isDir()) {
            EXPECT_TRUE(report.contains("db1.mdb is a folder, not a database file.")) << report.toStdString();
        }
        // After every refused case the current database must still be open, with unchanged data,
        // identical bytes and no leftover `db1.mdb` companions.
        EXPECT_TRUE(dbConnection.isOpen());
        EXPECT_EQ(scalar("SELECT title FROM songs"), "Still here");
        EXPECT_EQ(readFile(path("db1.mdb")), ours);
        // `home()` is the program folder here, and `db1.mdb` must be the only file with that
        // prefix.
        EXPECT_EQ(QDir(home()).entryList({"db1.mdb*"}, QDir::Files), QStringList{"db1.mdb"});
    }
}

// Each dialog opens as a save dialog. Before any use it starts in the user's home folder, and
// afterwards in the folder of the last choice.
TEST_F(BackupTest, DialogsOpenWhereTheSharedDialogWasLastUsedAsSaveDialogs)
{
    tick({1});
    dialog.cancel();
    window()->cmdBack_Click();
    // The first backup dialog, opened before anything was chosen, must start in
    // `QDir::homePath()`.
    EXPECT_EQ(QDir::fromNativeSeparators(dialog.shown().back().initDir), QDir::homePath())
        << "before any use: the user's folder, not the one the program was started from";

    // A restore through the shared dialog records `away`/"saved sets" as its last folder.
    writeFile(awayPath("saved sets/a.set"), "from backup");
    dialog.choose(awayPath("saved sets/a.set"));
    msgBox.expect("Restored Saved Sets To: ");
    window()->cmdRestore_Click();
    EXPECT_EQ(dialog.shown().back().mode, CommonDialog::Mode::Save);
    EXPECT_EQ(dialog.shown().back().fileName, "Restore Saved Sets From");

    // The next backup dialog must start where that restore's choice was.
    dialog.cancel();
    window()->cmdBack_Click();
    EXPECT_EQ(dialog.shown().back().mode, CommonDialog::Mode::Save);
    EXPECT_EQ(QDir::cleanPath(QDir::fromNativeSeparators(dialog.shown().back().initDir)),
              QDir::cleanPath(awayPath("saved sets")));
}

// Backing up a damaged live database is refused with a request to restore, and the existing backup
// file is left alone.
TEST_F(BackupTest, ADamagedDatabaseIsNotBackedUpAndTheUserIsToldToRestore)
{
    db::Connection::Transaction many(dbConnection);
    for (int i = 0; i < 400; ++i)
        exec("INSERT INTO songs (title, artist) VALUES (?, ?)", {QString("Song %1 ").arg(i).repeated(20), "x"});
    many.commit();
    writeFile(awayPath("db1.mdb"), "an older, good backup");

    // Inner pages damaged, among the last written (the songs just added, far
    // from the schema); the file still opens.
    dbConnection.close();
    // The database is closed before its bytes are edited, so the damage lands on the file itself.
    // `openDatabase` must still succeed afterwards.
    QByteArray bytes = readFile(path("db1.mdb"));
    ASSERT_GT(bytes.size(), 100000);
    // The same damage as the restore test: 64 bytes at the start of each of four pages, skipping
    // the last four.
    const int pages = int(bytes.size() / 4096);
    for (int page = pages - 8; page < pages - 4; ++page)
        bytes.replace(page * 4096, 64, QByteArray(64, '\x7f'));
    writeFile(path("db1.mdb"), bytes);
    QString error;
    // The damaged file must still open, so the refusal has to come from the check the backup runs,
    // not from opening.
    ASSERT_TRUE(Module1::openDatabase(&error)) << error.toStdString();

    tick({0});
    dialog.choose(awayPath("Copy Database Here"));
    msgBox.expect("The database is damaged and was not backed up", vbOK, "Error");
    window()->cmdBack_Click();
    msgBox.verify();
    EXPECT_TRUE(msgBox.shown().back().prompt.contains("Please restore the database from a backup"));
    EXPECT_LT(msgBox.shown().back().prompt.size(), 800);
    // The older backup keeps its contents, so nothing was copied over it.
    EXPECT_EQ(readFile(awayPath("db1.mdb")), "an older, good backup");
}

// A folder restore overwrites files with the same names and leaves files that exist only in the
// program folder.
TEST_F(BackupTest, RestoringAFolder_ReplacesSameNamedFilesAndKeepsOthers)
{
    writeFile(awayPath("saved sets/a.set"), "from backup");
    writeFile(path("saved sets/a.set"), "current");
    writeFile(path("saved sets/only here.set"), "mine");
    tick({1});
    dialog.choose(awayPath("saved sets/Restore Saved Sets From"));
    msgBox.expect("Restored Saved Sets To: ");
    window()->cmdRestore_Click();
    EXPECT_EQ(readFile(path("saved sets/a.set")), "from backup");
    EXPECT_EQ(readFile(path("saved sets/only here.set")), "mine");
}

// A missing restore source is reported as error 76, in a box titled "Quirevale" with no icon,
// while the other ticked item is still restored.
TEST_F(BackupTest, RestoreFailure_IsReportedInTheRestoreErrorBox)
{
    tick({2, 3});
    dialog.choose(awayPath("no such folder/Restore Set Designs From"));
    writeFile(awayPath("schedules/s.scd"), "s");
    dialog.choose(awayPath("schedules/Restore Schedules From"));
    msgBox.expect("Restored Schedules To: ", vbOK, "Copy(s) Sucessfull!");
    // The success box for Schedules comes first, then the Set Designs error.
    msgBox.expect("Error Number 76\nDescription Set Designs: ", vbOK, "Quirevale");
    window()->cmdRestore_Click();
    EXPECT_TRUE(msgBox.shown()[1].prompt.endsWith("Please Contact Quirevale"));
    // An icon value of 0 means this error box shows no icon.
    EXPECT_EQ(msgBox.shown()[1].icon(), 0);
}

// Qt's own dialogs keep their rules: only a name that exists is opened. The
// restore's names never exist in a backup folder, and the last use's filter
// ("*.scd" after a schedule) hides the backup's files.
TEST_F(BackupTest, RestoreAcceptsItsOwnNamesInTheOpenedBackupFolderAfterAScheduleDialog)
{
    // With Qt's real dialogs, the restore must accept its own suggested names in the backup
    // folders, even after a schedule save left the "*.scd" filter and the overwrite prompt in the
    // shared dialog.
    addLibrary();
    writeFile(path("saved sets/Set For 03_01_26.set"), "set one");
    tick({0, 1});
    dialog.choose(awayPath("Copy Database Here"));
    dialog.choose(awayPath("Copy Saved Sets Here"));
    msgBox.expect("Copied Database To: ");
    window()->cmdBack_Click();
    const QString backedUp = dump();
    exec("DELETE FROM songs");
    writeFile(path("saved sets/Set For 03_01_26.set"), "changed since");
    ASSERT_NE(dump(), backedUp);

    // Saving a schedule through a real dialog leaves that dialog's filter and flags in the main
    // window's shared `cd`.
    frmSchedule* schedule = WindowRegistry::instance().open<frmSchedule>();
    msgBox.expect("finalize", vbNo);
    dialog.withRealDialogs([&] { schedule->cmdSaveSched_Click(); },
                           {[&](QFileDialog* shown) { enterFileName(shown, "March"); }});
    ASSERT_TRUE(QFile::exists(path("schedules/March.scd")));
    // The filter and flags are kept here so that the end of the test can check the restore put
    // them back.
    const CommonDialog& cd = mdi().cd;
    const QString filter = cd.Filter;
    const int flags = cd.Flags;
    ASSERT_TRUE(flags & CommonDialog::cdlOFNOverwritePrompt);

    // The user opens the folder of each backup and accepts the name offered.
    const auto openAndAccept = [&](const QString& folder, const QString& offered) {
        return [=](QFileDialog* shown) {
            EXPECT_EQ(shown->selectedNameFilter().toStdString(), "SCD Files (*.scd)") << "the schedule's filter";
            // The directory is changed before the name is accepted, so the offered name is
            // accepted in that folder.
            shown->setDirectory(folder);
            EXPECT_EQ(enterFileName(shown).toStdString(), offered.toStdString());
        };
    };
    // The database and saved sets are restored, and both are reported in one success box.
    msgBox.expect("Restored Database To: ", vbOK, "Copy(s) Sucessfull!");
    dialog.withRealDialogs([&] { window()->cmdRestore_Click(); },
                           {openAndAccept(away.path(), "Restore Database From"),
                            openAndAccept(awayPath("saved sets"), "Restore Saved Sets From")});
    msgBox.verify();
    const QString awayShown = QDir::toNativeSeparators(away.path());
    EXPECT_EQ(msgBox.shown().back().prompt.toStdString(),
              ("Restored Database To: " + awayShown + "/\n\n" + "Restored Saved Sets To: " + awayShown +
               "/saved sets\n\n")
                  .toStdString());
    EXPECT_EQ(dump().toStdString(), backedUp.toStdString());
    EXPECT_EQ(readFile(path("saved sets/Set For 03_01_26.set")), "set one");
    // The restore must leave the shared dialog's filter and flags as it found them.
    EXPECT_EQ(cd.Filter, filter);
    EXPECT_EQ(cd.Flags, flags);
}

// A data folder is restored only from a folder that holds a file of its kind:
// any other folder's contents (nothing, or a whole backup with the database
// and the other folders) would be copied into the program's folder.
struct DataItem {
    // This is the item's position among the four boxes, as passed to `tick`.
    int index;
    const char* caption;
    const char* folder;
    const char* file;  // one file of the kind
};

// gtest prints a parameter with this function, so a failure shows the item's caption instead of
// raw bytes.
void PrintTo(const DataItem& item, std::ostream* os)
{
    *os << item.caption;
}

class RestoreDataFolder : public BackupTest, public ::testing::WithParamInterface<DataItem> {
protected:
    // Every entry under the program's data folders, with what each file holds.
    QString dataFolders()
    {
        // The sorted entries of each data folder go on one line each, as "path=contents", with a
        // newline after each folder.
        QString all;
        for (const char* folder : {"saved sets", "set designs", "schedules"}) {
            QDirIterator it(path(folder), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            QStringList entries;
            while (it.hasNext()) {
                const QString entry = it.next();
                entries << entry + "=" + QString::fromUtf8(readFile(entry));
            }
            entries.sort();
            all += entries.join('\n') + '\n';
        }
        return all;
    }
};

// A data folder is restored only from a folder that directly holds one of its files. Other sources
// are refused with error 53, while the database in the same restore still succeeds.
TEST_P(RestoreDataFolder, OnlyFromAFolderHoldingItsKindOfFile)
{
    const DataItem& item = GetParam();
    const QString file = QString(item.folder) + "/" + item.file;
    addLibrary();
    writeFile(path(file), "backed up");
    // The database and the item are backed up together, so `away` holds `db1.mdb` and the item's
    // own subfolder.
    tick({0, item.index});
    dialog.choose(awayPath("Copy Database Here"));
    // Only the folder of the chosen path counts, and the backup creates the item's subfolder
    // inside it.
    dialog.choose(awayPath("Copy Here"));  // the backup makes the item's folder
    msgBox.expect("Copied Database To: ");
    window()->cmdBack_Click();
    msgBox.verify();
    // Changing the file and adding "new.txt" after the backup makes any copy from a wrong folder
    // show up as a difference.
    writeFile(path(file), "changed since");
    writeFile(path(QString(item.folder) + "/new.txt"), "mine");
    const QString before = dataFolders();

    QTemporaryDir empty;
    const QString awayShown = QDir::toNativeSeparators(away.path());
    // The backup's own folder holds db1.mdb and the folders, none of the files.
    for (const QString& folder : {empty.path(), away.path()}) {
        SCOPED_TRACE(folder.toStdString());
        // The notes row is deleted each pass, and the restored database brings the count back to
        // 1. That proves the database half of the restore ran.
        exec("DELETE FROM notes");
        dialog.choose(awayPath("Restore Database From"));
        dialog.choose(QDir(folder).filePath("Restore From"));
        msgBox.expect("Restored Database To: ", vbOK, "Copy(s) Sucessfull!");
        msgBox.expect("Error Number 53", vbOK, "Quirevale");
        window()->cmdRestore_Click();
        msgBox.verify();
        const QString shownFolder = QDir::toNativeSeparators(folder) + "/";
        const QString noun = QString(item.folder);
        // The second-to-last box is the success box, and it lists the database only.
        EXPECT_EQ(msgBox.shown().end()[-2].prompt.toStdString(), ("Restored Database To: " + awayShown + "/\n\n").toStdString())
            << "the database is still restored, the refused item not listed";
        EXPECT_EQ(msgBox.shown().back().prompt.toStdString(),
                  QString("Error Number 53\nDescription %1: There are no %2 in %3. Please open the \"%2\" folder that "
                          "the backup made. The %2 have not been changed.\nPlease Contact Quirevale")
                      .arg(item.caption, noun, shownFolder)
                      .toStdString());
        EXPECT_EQ(dataFolders().toStdString(), before.toStdString());
        EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1) << "the database was restored";
    }

    // From the folder the backup made for the item.
    dialog.choose(awayPath(QString(item.folder) + "/Restore From"));
    // This restore takes the folder the backup made for the item. The matching file is replaced,
    // and "new.txt" is kept.
    msgBox.expect(QString("Restored %1 To: %2/%3\n\n").arg(item.caption, awayShown, item.folder), vbOK,
                  "Copy(s) Sucessfull!");
    // Only the item is ticked, so the restore shows just this one dialog, answered by the choice
    // queued above.
    tick({item.index});
    window()->cmdRestore_Click();
    msgBox.verify();
    EXPECT_EQ(readFile(path(file)), "backed up");
    EXPECT_EQ(readFile(path(QString(item.folder) + "/new.txt")), "mine");
}

// Each instance is named after its box index.
INSTANTIATE_TEST_SUITE_P(Items, RestoreDataFolder,
                         ::testing::Values(DataItem{1, "Saved Sets", "saved sets", "Set For 03_01_26.set"},
                                           DataItem{2, "Set Designs", "set designs", "Sunday.sdl"},
                                           DataItem{3, "Schedules", "schedules", "March.scd"}),
                         [](const auto& info) { return std::to_string(info.param.index); });

// A restore reads what is chosen: clicking the backup's own set file after a
// Save Set (whose dialog asks before replacing) asks nothing.
TEST_F(BackupTest, RestoreOfASetFileClickedInQtsDialogAsksNoReplaceQuestion)
{
    // Saving a set sets the overwrite prompt in the shared dialog's flags, and this restore must
    // not inherit it.
    exec("INSERT INTO songs (title, cat1) VALUES (?, ?)", {"Be Thou My Vision", "Hymns"});
    frmSetList* sets = WindowRegistry::instance().open<frmSetList>();
    sets->fpSet->setText(2, 1, "03/01/26");
    sets->fpSet->setText(2, 2, "Be Thou My Vision");
    // The Last Played question is answered No, which makes it the first of the three expected
    // boxes.
    msgBox.expect("Do you wish to set the Last Played field", vbNo);
    dialog.choose(path("saved sets/Set For 03_01_26.set"));
    sets->cmdSaveSetList_Click();
    msgBox.verify();
    const QString saved = path("saved sets/Set For 03_01_26.set");
    const QByteArray written = readFile(saved);
    // The save's dialog must have left the overwrite flag set for the restore to run into.
    ASSERT_TRUE(mdi().cd.Flags & CommonDialog::cdlOFNOverwritePrompt);

    tick({1});
    dialog.choose(awayPath("Copy Saved Sets Here"));
    msgBox.expect("Copied Saved Sets To: ");
    window()->cmdBack_Click();
    // The live file is changed after the backup, so the restore must visibly bring back `written`.
    writeFile(saved, "changed since");

    msgBox.expect("Restored Saved Sets To: ", vbOK, "Copy(s) Sucessfull!");
    // In Qt's real dialog, clicking the existing set file inside the backup folder and accepting
    // it must raise no replace question.
    dialog.withRealDialogs([&] { window()->cmdRestore_Click(); },
                           {[&](QFileDialog* shown) {
                               shown->setDirectory(awayPath("saved sets"));
                               clickListedFile(shown, "Set For 03_01_26.set");
                               enterFileName(shown);
                           }});
    msgBox.verify();
    // Three boxes are the Last Played question, the backup's success and the restore's success.
    EXPECT_EQ(msgBox.shown().size(), 3u) << "no question asked";
    EXPECT_EQ(readFile(saved), written);
    EXPECT_TRUE(mdi().cd.Flags & CommonDialog::cdlOFNOverwritePrompt) << "the flags as the restore found them";
}

// Emptying uses the backup fixture's seeding and dump helpers.
class EmptyingTest : public BackupTest {};

// Yes empties the library tables. Settings, notes and special music stay, `transpose` keeps its 25
// rows, and data files are untouched.
TEST_F(EmptyingTest, Yes_EmptiesTheDataAndKeepsSettingsNotesSpecialMusicAndHymns)
{
    addLibrary();
    const int prefs = count("SELECT COUNT(*) FROM prefs");
    writeFile(path("saved sets/a.set"), "set");
    msgBox.expect("Clicking 'YES' below will erase all the information in the database.\n\nPROCEED WITH CAUTION",
                  vbYes, "WARNING!");
    msgBox.expect("Your database is empty.", vbOK, "Quirevale");
    window()->lblReformatDB_Click();
    EXPECT_EQ(msgBox.shown()[0].buttons(), vbYesNo);
    // The second button, No, is the default, so pressing Enter declines.
    EXPECT_TRUE(msgBox.shown()[0].secondIsDefault()) << "Enter answers No";
    EXPECT_EQ(msgBox.shown()[0].icon(), 0);
    EXPECT_EQ(msgBox.shown()[1].icon(), vbInformation);

    // The library tables, `last_played` included, must all be empty.
    for (const char* table : {"songs", "played_on", "last_played", "schedule", "personell", "vacation"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1").arg(table)), 0) << table;
    // Only "Hymns" remains in categories, even though "Praise" was added.
    EXPECT_EQ(scalar("SELECT group_concat(name) FROM categories"), "Hymns");
    EXPECT_EQ(count("SELECT COUNT(*) FROM prefs"), prefs);
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM special_music"), 1);
    // The `transpose` table keeps its 25 rows through the emptying.
    EXPECT_EQ(count("SELECT COUNT(*) FROM transpose"), 25);
    EXPECT_EQ(readFile(path("saved sets/a.set")), "set");
}

// A database without the kept latest plays, as `dropKeptLatestPlays` leaves it, must still have
// its plays emptied.
TEST_F(EmptyingTest, ADatabaseMadeBeforeLatestPlaysWereKept_IsEmptiedToo)
{
    addLibrary();
    dropKeptLatestPlays();
    msgBox.expect("PROCEED WITH CAUTION", vbYes, "WARNING!");
    msgBox.expect("Your database is empty.", vbOK, "Quirevale");
    window()->lblReformatDB_Click();
    msgBox.verify();
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on"), 0);
}

// No leaves every dumped row as it was.
TEST_F(EmptyingTest, No_ChangesNothing)
{
    addLibrary();
    const QString before = dump();
    msgBox.expect("PROCEED WITH CAUTION", vbNo, "WARNING!");
    window()->lblReformatDB_Click();
    EXPECT_EQ(dump(), before);
}

// When one statement fails, every earlier delete is undone as well, and the failure reaches the
// caller as a `Failure`.
TEST_F(EmptyingTest, AFailingStatement_LeavesEveryRowInPlace)
{
    addLibrary();
    // `vacation` is not in `dump`, so its loss does not affect the comparison, and emptying it is
    // the last statement.
    exec("DROP TABLE vacation");  // the last statement fails
    const QString before = dump();
    msgBox.expect("PROCEED WITH CAUTION", vbYes, "WARNING!");
    // The click handler lets the `Failure` through instead of reporting it in a box.
    EXPECT_THROW(window()->lblReformatDB_Click(), Failure);
    EXPECT_EQ(dump(), before);
}

}  // namespace
