/*
 * Checks the delivered database as shipped and the date handling built into it. Each test copies
 * the delivered file to a temporary folder, opens it with the schema check, and reads single
 * values through the value helper. Besides the settings, the Hymns category, the empty tables and
 * the indexes, the tests show how stored play texts become yyyymmdd days in play_days and
 * last_played. They also show that the service-day index uses PlayDateRange::dayExpression
 * exactly. The transpose rows are checked against semitone arithmetic.
 */
#include "common/PlayDateRange.h"
#include "common/Records.h"
#include "platform/db/Connection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

class DeliveredDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath("db1.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUIREVALE_DELIVERED_DIR "/db1.mdb"), path));
        QString error;
        ASSERT_TRUE(c.open(path, databaseSchema(), &error)) << error.toStdString();
    }
    // Returns the first column of the first row, or a null QString when the query gives no rows.
    QString value(const QString& sql, const QVariantList& params = {})
    {
        db::Recordset rs = c.query(sql, params);
        return rs.atEnd() ? QString() : rs.text(0);
    }

    QTemporaryDir dir;
    db::Connection c;
};

TEST_F(DeliveredDatabase, HoldsTheEightSettings)
{
    const std::map<QString, QString> expected = {
        {"NotesOnStartUp", "true"},        {"DefaultSetList", ""},          {"SchedOnStartUp", "false"},
        {"ScedToUse", ""},                 {"SMTPauthentication", "false"}, {"POPauthentication", "false"},
        {"EmailPassRemember", "false"},    {"EmailPassword", ""},
    };
    // Exactly the eight listed names, so no other setting is present.
    EXPECT_EQ(value("SELECT COUNT(*) FROM prefs").toInt(), 8);
    for (const auto& [key, v] : expected)
        EXPECT_EQ(value("SELECT var_value FROM prefs WHERE var_name = ?", {key}), v) << key.toStdString();
}

TEST_F(DeliveredDatabase, HoldsHymnsAndNoData)
{
    EXPECT_EQ(value("SELECT COUNT(*) FROM categories WHERE name = 'Hymns'").toInt(), 1);
    // Every table but categories starts empty.
    for (const char* table : {"songs", "played_on", "last_played", "notes", "special_music", "personell", "schedule",
                              "vacation"})
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0) << table;
}

TEST_F(DeliveredDatabase, HoldsTheIndexes)
{
    for (const char* index : {"played_on_songID", "played_on_played_date", "played_on_service_day", "songs_title",
                              "songs_list"})
        EXPECT_EQ(value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?",
                        {QString::fromLatin1(index)})
                      .toInt(),
                  1)
            << index;
}

// SQLite uses an index on an expression only for that expression as written.
TEST_F(DeliveredDatabase, ServiceDayIndexIsOnTheExpressionTheRangeQueriesUse)
{
    const QString sql = value("SELECT sql FROM sqlite_master WHERE name = 'played_on_service_day'");
    // The index's SQL must contain the expression exactly as the range queries build it.
    EXPECT_TRUE(sql.contains(PlayDateRange::dayExpression())) << sql.toStdString();

    // Inserted into an empty table, these rows get IDs 1 to 5, matching the order read back below.
    c.execute("INSERT INTO played_on (played_date, songID) VALUES ('12/31/99', 1), ('01/01/00', 1), "
              "('03/07/26', 1), ('3/7/26', 1), ('', 1)");
    QStringList days;
    for (db::Recordset rs = c.query("SELECT " + PlayDateRange::dayExpression() + " FROM played_on ORDER BY ID");
         !rs.atEnd(); rs.next())
        days << (rs.value(0).isNull() ? QStringLiteral("null") : rs.text(0));
    // Only zero-padded MM/DD/YY texts give a day, with 99 read as 1999 and 00 as 2000; "3/7/26"
    // and the empty text give null.
    EXPECT_EQ(days, (QStringList{"19991231", "20000101", "20260307", "null", "null"}));
    EXPECT_EQ(value("SELECT played_date FROM played_on WHERE ID = 1"), "12/31/99") << "the stored text stays";
}

// The kept latest plays read each stored text by the program's date rule.
TEST_F(DeliveredDatabase, PlayDaysReadTheCalendar)
{
    const QStringList texts{"03/01/26", "12/31/99", "01/01/00", "12/31/89", "01/01/90", "02/29/24", "02/29/00",
                            "02/29/26", "02/30/24", "04/31/25", "06/30/25", "13/01/25", "00/10/25", "01/00/25",
                            "3/1/26",   "Easter",   ""};
    for (const QString& text : texts)
        c.execute("INSERT INTO played_on (played_date, songID) VALUES (?, 1)", {text});
    QStringList read;
    for (db::Recordset rs = c.query("SELECT day, odd FROM play_days ORDER BY ID"); !rs.atEnd(); rs.next())
        read << rs.text(0) + QLatin1Char(rs.number(1) ? '*' : ' ');
    // Well-formed texts for impossible days, such as 02/29/26, 04/31/25 or 13/01/25, give day 0
    // without the mark; texts not in the zero-padded form, "3/1/26", "Easter" and "", give day 0
    // with it.
    EXPECT_EQ(read, (QStringList{"20260301 ", "19991231 ", "20000101 ", "20891231 ", "19900101 ", "20240229 ",
                                 "20000229 ", "0 ", "0 ", "0 ", "20250630 ", "0 ", "0 ", "0 ", "0*", "0*", "0*"}));
}

// Each month of thirty days: its 31st is no day, so it never becomes the song's
// latest play, while its 30th does.
class ThirtyDayMonth : public DeliveredDatabase, public ::testing::WithParamInterface<const char*> {};

TEST_P(ThirtyDayMonth, HasNoThirtyFirst)
{
    const QString month = QString::fromLatin1(GetParam());
    c.execute("INSERT INTO played_on (played_date, songID) VALUES ('01/05/25', 1), (?, 1)", {month + "/31/25"});
    // The 31st, row 2, gets day 0, so the song's kept latest play stays 5 January.
    EXPECT_EQ(value("SELECT day FROM play_days WHERE ID = 2"), "0");
    EXPECT_EQ(value("SELECT day || ' ' || odd FROM last_played WHERE songID = 1"), "20250105 0");

    c.execute("INSERT INTO played_on (played_date, songID) VALUES (?, 1)", {month + "/30/25"});
    // A valid later day replaces it: for month 04 the kept day becomes 20250430.
    EXPECT_EQ(value("SELECT day || ' ' || odd FROM last_played WHERE songID = 1"), "2025" + month + "30 0");
}

INSTANTIATE_TEST_SUITE_P(Calendar, ThirtyDayMonth, ::testing::Values("04", "06", "09", "11"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names become Month04, Month06, Month09 and Month11.
                             return std::string("Month") + info.param;
                         });

TEST_F(DeliveredDatabase, AUserDatabaseWithoutTheServiceDayIndexStillOpens)
{
    c.execute("DROP INDEX played_on_service_day");
    c.close();
    QString error;
    // The schema check passes without that index.
    EXPECT_TRUE(c.open(dir.filePath("db1.mdb"), databaseSchema(), &error)) << error.toStdString();
}

// Semitone of each single note name the transpose rows may use.
int semitone(const QString& name)
{
    // Returns the name's place in the list, which is its semitone above C, or -1 for a name not in
    // the list.
    static const QStringList names = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    return int(names.indexOf(name));
}

TEST_F(DeliveredDatabase, TransposeRowsAreMusicallyExact)
{
    // 25 rows: rootnote plus p1 to p12 and n1 to n12.
    EXPECT_EQ(value("SELECT COUNT(*) FROM transpose").toInt(), 25);
    const QStringList root = value("SELECT noteValue FROM transpose WHERE colName = 'rootnote'").split(',');
    // Twelve positions from C, with the two spellings of a black key joined by a colon.
    ASSERT_EQ(root, QString("C,C#:Db,D,D#:Eb,E,F,F#:Gb,G,G#:Ab,A,A#:Bb,B").split(','));
    for (int k = 1; k <= 12; ++k) {
        for (const char* direction : {"p", "n"}) {
            const QString key = QString::fromLatin1(direction) + QString::number(k);
            const QStringList row = value("SELECT noteValue FROM transpose WHERE colName = ?", {key}).split(',');
            ASSERT_EQ(row.size(), 12) << key.toStdString();
            const int shift = direction[0] == 'p' ? k : -k;
            for (int j = 0; j < 12; ++j) {
                // Each entry must be a single listed name, not a pair.
                ASSERT_GE(semitone(row[j]), 0) << key.toStdString() << " has " << row[j].toStdString();
                // Position j of row pk or nk must be the note k semitones above or below position
                // j. Adding 12 keeps the remainder non-negative: n1 at j = 0 gives ((0 - 1) % 12 +
                // 12) % 12 = 11, which is B, and p3 at j = 10 gives 13 % 12 = 1, which is C#.
                EXPECT_EQ(semitone(row[j]), ((j + shift) % 12 + 12) % 12) << key.toStdString() << " at " << j;
            }
        }
    }
}

}  // namespace
