/*
 * Tests db::Connection against fresh copies of the delivered database. It covers which files open
 * refuses, how bound texts are stored and read, and how failures throw Failure and roll a
 * transaction back. It also covers how kept prepared writes behave across runs, with other
 * connections, and after a reopen on another file. The fixture gives each test its own temporary
 * folder and copies the delivered file there in SetUp. Reads go through query, which returns a
 * Recordset walked with atEnd and next, or through forEachRow, which hands each row to a callback.
 */
#include "common/Records.h"
#include "platform/core/Failure.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString deliveredDb()
{
    // QUIREVALE_DELIVERED_DIR is a string-literal macro, joined to the file name by literal
    // concatenation.
    return QStringLiteral(QUIREVALE_DELIVERED_DIR "/db1.mdb");
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // SHA-256 of the whole file, or an empty array when it cannot be opened, so a missing file
    // hashes the same before and after.
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath("db1.mdb");
        fresh();
    }
    // The delivered database copied afresh to `file` (the test's own by default).
    void fresh(const QString& file)
    {
        // QFile::copy does not overwrite, so any earlier copy is removed first; the copy is then
        // made read-write for its owner so tests can change it.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(deliveredDb(), file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void fresh() { fresh(db); }
    void openOrFail(db::Connection& c, const QString& file)
    {
        QString error;
        ASSERT_TRUE(c.open(file, databaseSchema(), &error)) << error.toStdString();
    }
    void openOrFail(db::Connection& c) { openOrFail(c, db); }

    QTemporaryDir dir;
    QString db;
};

// Opens with an empty schema so the file is not checked, then runs one SQL statement that damages
// the schema for a refusal case.
void alter(const QString& path, const QString& sql)
{
    db::Connection c;
    QString e;
    ASSERT_TRUE(c.open(path, {}, &e));
    c.execute(sql);
}

// Each refused file keeps its bytes, and the message names it.
struct RefusedCase {
    const char* name;
    // Turns the fresh copy at the given path into the file to be refused.
    std::function<void(const QString& path)> make;
    // Text the error message must contain.
    const char* messagePart;
};

TEST_F(ConnectionTest, RefusesFilesThatAreNotOurDatabaseAndLeavesThemUntouched)
{
    const std::vector<RefusedCase> cases = {
        {"missing", [](const QString& p) { QFile::remove(p); }, "could not be found"},
        {"empty",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
         },
         "is not a Quirevale database"},
        {"foreign",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             // 39 bytes is the whole literal without its terminator; the length is given because
             // the text holds a NUL, where a plain write of the string would stop.
             f.write("Standard Jet DB\0 this is an Access file", 39);
         },
         "is not a Quirevale database"},
        {"damaged",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::ReadWrite);
             // Overwrites 200 bytes from offset 16, leaving the first 16 bytes as they were, so
             // the file still begins like a database while its contents are damaged.
             f.seek(16);
             f.write(QByteArray(200, '\xff'));
         },
         "db1.mdb"},
        {"incomplete", [](const QString& p) { alter(p, "DROP TABLE notes"); }, "Missing: notes"},
        {"missing column", [](const QString& p) { alter(p, "ALTER TABLE songs DROP COLUMN CCLI"); }, "songs.CCLI"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.make(db);
        // The state after make, not before it, is the baseline: open must neither create the
        // missing file nor change any byte of the others.
        const bool existed = QFile::exists(db);
        const QByteArray before = fileHash(db);

        db::Connection connection;
        QString error;
        EXPECT_FALSE(connection.open(db, databaseSchema(), &error));
        EXPECT_FALSE(connection.isOpen());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.messagePart))) << error.toStdString();
        EXPECT_TRUE(error.contains("db1.mdb")) << error.toStdString();
        EXPECT_EQ(QFile::exists(db), existed) << "opening must never create the file";
        EXPECT_EQ(fileHash(db), before);
    }
}

TEST_F(ConnectionTest, TextIsStoredExactlyAsGiven)
{
    db::Connection c;
    openOrFail(c);
    // Quotes, a statement-like text, non-Latin letters, a long text and a newline are all passed
    // through ? marks and must come back unchanged.
    const QStringList titles = {"It's Well", "Say \"Amen\"", "Ünïcödé ✝ 主", "'; DROP TABLE songs; --",
                                QString(500, 'x'), "two\nlines"};
    for (const QString& t : titles)
        c.execute("INSERT INTO songs (title, cat1) VALUES (?, ?)", {t, QString()});
    db::Recordset rs = c.query("SELECT title, cat1 FROM songs ORDER BY ID");
    for (const QString& t : titles) {
        ASSERT_FALSE(rs.atEnd());
        EXPECT_EQ(rs.text("title"), t);
        EXPECT_EQ(rs.text("cat1"), "");
        rs.next();
    }
    EXPECT_TRUE(rs.atEnd());
    // An empty text is stored as "", never null.
    EXPECT_EQ(c.query("SELECT COUNT(*) AS n FROM songs WHERE cat1 IS NULL").number("n"), 0);
}

TEST_F(ConnectionTest, FailingStatementThrowsAndTransactionRollsBack)
{
    db::Connection c;
    openOrFail(c);
    c.execute("INSERT INTO played_on (title, played_date, songID) VALUES ('A', '03/01/26', 1)");
    // A read from an unknown table throws before the transaction starts, and the earlier insert
    // stays.
    EXPECT_THROW(c.query("SELECT nothing FROM nowhere"), Failure);
    try {
        // The failing insert throws before commit, so t is destroyed during unwinding without a
        // commit, and the delete must be undone, leaving one played_on row.
        db::Connection::Transaction t(c);
        c.execute("DELETE FROM played_on WHERE played_date = ?", {"03/01/26"});
        c.execute("INSERT INTO no_such_table VALUES (1)");
        t.commit();
        FAIL() << "the second statement must fail";
    } catch (const Failure& f) {
        // Database errors carry a number at or above Failure::DatabaseError.
        EXPECT_GE(f.number(), Failure::DatabaseError);
    }
    EXPECT_EQ(c.query("SELECT COUNT(*) AS n FROM played_on").number("n"), 1) << "the delete must be undone";
}

// Writing statements are kept prepared between calls: each run still takes
// its own values, a failed run leaves the statement usable, nothing kept
// blocks a reader or another writer, and after a reopen on another file the
// same statement writes into that file.
TEST_F(ConnectionTest, RepeatedWritesTakeTheirOwnValuesAndFollowTheOpenFile)
{
    const QString insert = QStringLiteral("INSERT INTO songs (ID, title) VALUES (?, ?)");
    db::Connection c;
    openOrFail(c);
    c.execute(insert, {1, "First"});
    EXPECT_EQ(c.lastInsertId(), 1);
    // A duplicate ID throws; the next run of the same kept statement must still take its own
    // values.
    EXPECT_THROW(c.execute(insert, {1, "Same key"}), Failure);
    EXPECT_EQ(c.execute(insert, {2, QString()}), 1);
    EXPECT_EQ(c.lastInsertId(), 2);
    // execute returns the number of changed rows: both songs, IDs 1 and 2, match ID > 0.
    EXPECT_EQ(c.execute(QStringLiteral("UPDATE songs SET title = ? WHERE ID > ?"), {"Both", 0}), 2);
    // A statement that hands back rows stays open on its write until it is
    // reset: kept unreset, it would lock out every other writer.
    c.execute(QStringLiteral("UPDATE songs SET artist = ? WHERE ID > ? RETURNING ID"), {"", 0});

    db::Connection other;  // a second writer sees no lock left behind
    openOrFail(other);
    // Runs while c is still open; the titles read next show that c's update and this insert both
    // took effect.
    other.execute(insert, {3, "Third"});
    EXPECT_EQ(c.query("SELECT group_concat(title, '|') FROM (SELECT title FROM songs ORDER BY ID)").text(0),
              "Both|Both|Third");
    other.close();

    const QString second = dir.filePath("second.mdb");
    fresh(second);
    // c is still open on the first copy when it is opened on the second.
    openOrFail(c, second);
    c.execute(insert, {7, "Elsewhere"});
    EXPECT_EQ(c.query("SELECT group_concat(ID) FROM songs").text(0), "7");
    c.close();
    openOrFail(c);
    EXPECT_EQ(c.query("SELECT count(*) FROM songs WHERE title = 'Elsewhere'").number(0), 0);
}

TEST_F(ConnectionTest, AKeptWriteRunWithTheWrongNumberOfValuesFailsAndStaysUsable)
{
    const QString insert = QStringLiteral("INSERT INTO songs (ID, title, artist) VALUES (?, ?, ?)");
    db::Connection c;
    openOrFail(c);
    c.execute(insert, {1, "First", "A"});
    // Neither run may take the earlier run's values for its missing ones.
    EXPECT_THROW(c.execute(insert, {2, "Fewer"}), Failure);
    // No values at all for three marks.
    EXPECT_THROW(c.execute(insert), Failure);
    // One value more than there are marks is refused as well.
    EXPECT_THROW(c.execute(insert, {3, "More", "C", "extra"}), Failure);
    // Only the first row exists, so no refused run wrote anything.
    EXPECT_EQ(c.query("SELECT count(*) FROM songs").number(0), 1);

    EXPECT_EQ(c.execute(insert, {4, "Right", "D"}), 1);
    // The joined text shows that row 4 took its own artist D, not one left over from an earlier
    // run.
    EXPECT_EQ(c.query("SELECT group_concat(ID || title || artist, '|') FROM (SELECT * FROM songs ORDER BY ID)").text(0),
              "1FirstA|4RightD");
}

TEST_F(ConnectionTest, ForEachRowReadsBoundQueriesExactly)
{
    db::Connection c;
    openOrFail(c);
    const QStringList titles = {"It's Well", "Ünïcödé ✝ 主", QString(500, 'x'), ""};
    for (const QString& t : titles)
        c.execute("INSERT INTO songs (title, artist) VALUES (?, ?)", {t, "O'Neil"});
    QStringList read;
    QList<qint64> ids;
    // Binds a text with a quote and a number; the expected IDs 2, 3 and 4 show that the first
    // insert got ID 1 and is skipped.
    c.forEachRow("SELECT ID, title FROM songs WHERE artist = ? AND ID >= ? ORDER BY ID", {"O'Neil", 2},
                 [&](const db::RowView& row) {
                     ids << row.number(0);
                     read << row.text(1);
                     // utf8 must give the same bytes as the text converted to UTF-8.
                     EXPECT_EQ(row.utf8(1), read.back().toUtf8());
                 });
    EXPECT_EQ(read, titles.mid(1));
    EXPECT_EQ(ids, (QList<qint64>{2, 3, 4}));
    EXPECT_FALSE(read.back().isNull()) << "texts come back empty, never null";

    EXPECT_THROW(c.forEachRow("SELECT nothing FROM nowhere", {}, [](const db::RowView&) {}), Failure);
    // A mark left without a value is refused, as by the other runs, not read as null.
    int rows = 0;
    // Two marks but only one value, so the run must throw before any row reaches the callback.
    EXPECT_THROW(c.forEachRow("SELECT ID FROM songs WHERE artist = ? OR ? IS NULL", {"nobody"},
                              [&](const db::RowView&) { ++rows; }),
                 Failure);
    EXPECT_EQ(rows, 0);
}

TEST_F(ConnectionTest, ReadingPastTheLastRowFails)
{
    db::Connection c;
    openOrFail(c);
    // No prefs row has this name, so the recordset starts at its end, and every read throws, by
    // name or index, as text or number.
    db::Recordset rs = c.query("SELECT var_value FROM prefs WHERE var_name = ?", {"NoSuchKey"});
    EXPECT_TRUE(rs.atEnd());
    EXPECT_THROW(rs.text("var_value"), Failure);
    EXPECT_THROW(rs.text(0), Failure);
    EXPECT_THROW(rs.number(0), Failure);
}

TEST_F(ConnectionTest, DeletedSongKeyIsNeverReused)
{
    db::Connection c;
    openOrFail(c);
    c.execute("INSERT INTO songs (title) VALUES ('Old')");
    const qint64 first = c.lastInsertId();
    c.execute("DELETE FROM songs WHERE ID = ?", {first});
    c.execute("INSERT INTO songs (title) VALUES ('New')");
    // A deleted song's ID is not handed to the next song, so IDs stay unique over time.
    EXPECT_GT(c.lastInsertId(), first);
}

}  // namespace
