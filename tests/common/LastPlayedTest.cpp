/*
 * Checks how LastPlayed finds each song's latest play date from the played_on rows, reading each
 * stored text as a month-first date instead of comparing it as text. Songs are added through the
 * fixture's SQL helpers and their plays are inserted as raw date texts. The results of
 * forCategories, forAllSongs and playDates are then compared with the dates expected. Some tests
 * call dropKeptLatestPlays, so the same answers are checked both with the kept latest plays in
 * place and without them. Others change played_on after the plays are added, to show that the
 * latest date follows every insert, delete and update.
 */
#include "common/ServiceDate.h"
#include "common/LastPlayed.h"
#include "shell/Module1.h"
#include "support/ProgramFolderFixture.h"

#include <random>

namespace {

class LastPlayedTest : public ProgramFolderFixture {
protected:
    // Inserts a song with the given categories and returns the largest ID in songs, so it relies
    // on each new song getting a higher ID than any before it.
    qint64 addSong(const QString& title, const QString& cat1, const QString& cat2 = "")
    {
        exec("INSERT INTO songs (title, cat1, cat2) VALUES (?, ?, ?)", {title, cat1, cat2});
        return scalar("SELECT MAX(ID) FROM songs").toLongLong();
    }
    // Adds one played_on row per text, stored exactly as given, so unreadable or differently
    // written dates reach LastPlayed unchanged; the title is always 't' since only the date and
    // song ID matter here.
    void addPlays(qint64 songId, const QStringList& dates)
    {
        for (const QString& d : dates)
            exec("INSERT INTO played_on (title, played_date, songID) VALUES ('t', ?, ?)", {d, songId});
    }
};

// One song's play texts and the latest date LastPlayed must report for it; an invalid QDate means
// no date at all.
struct LatestCase {
    const char* name;
    QStringList dates;
    QDate expected;
};

// Runs each test twice through ::testing::Bool(): with the parameter true the fixture is used as
// is, with it false dropKeptLatestPlays runs first, and both runs must give the same dates.
class LastPlayedBothDatabasesTest : public LastPlayedTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LastPlayedBothDatabasesTest, LatestOfAllPlayDatesAsDates)
{
    if (!GetParam())
        dropKeptLatestPlays();
    // The forty weekly dates run from 01/01/05 to 10/01/05 (1 January plus 39 × 7 = 273 days), so
    // as text "10/01/05" is highest, while "01/04/06" sorts lowest yet is the latest date.
    QStringList many;  // 40 dates in 2005, then one in January 2006 whose text sorts first
    for (int i = 0; i < 40; ++i)
        many << ServiceDate::format(QDate(2005, 1, 1).addDays(i * 7));
    many << "01/04/06";

    // Each case is a way that text order and date order part: "12/31/99" is 1999 and loses to
    // "01/01/00", which is 2000; "02/30/26" and "13/01/25" are no days, so "01/04/26" wins though
    // it sorts lowest; "6/12/2005" is 12 June 2005, later than "06/11/05".
    const std::vector<LatestCase> cases = {
        {"year change", {"12/24/03", "01/05/04"}, QDate(2004, 1, 5)},
        {"month order", {"11/01/05", "03/01/05"}, QDate(2005, 11, 1)},
        {"century", {"12/31/99", "01/01/00"}, QDate(2000, 1, 1)},
        {"unreadable passed over", {"", "not a date", "02/30/06", "05/05/05"}, QDate(2005, 5, 5)},
        {"days not in the calendar", {"01/04/26", "02/30/26", "02/29/26", "04/31/25", "13/01/25", "00/10/25"},
         QDate(2026, 1, 4)},
        {"only a day not in the calendar", {"04/31/25"}, QDate()},
        {"leap days", {"01/01/24", "02/29/24", "02/29/00"}, QDate(2024, 2, 29)},
        {"89 is 2089, 90 is 1990", {"01/01/90", "12/31/89"}, QDate(2089, 12, 31)},
        {"only unreadable", {"", "junk"}, QDate()},
        {"other written forms", {"6/12/2005", "06/11/05"}, QDate(2005, 6, 12)},
        {"more than thirty dates", many, QDate(2006, 1, 4)},
        {"none", {}, QDate()},
    };
    // Every song goes in before any lookup, so one result serves all cases, and each case's ID
    // sits at the same index as its case.
    std::vector<qint64> ids;
    for (const LatestCase& c : cases) {
        ids.push_back(addSong(c.name, "Worship"));
        addPlays(ids.back(), c.dates);
    }

    // Every song is in Worship, so the category lookup with no second category must agree with the
    // lookup over all songs; value() gives an invalid QDate for a song left out, which is how the
    // cases with no readable date pass.
    const QHash<qint64, QDate> byCategory = LastPlayed::forCategories(dbConnection, "Worship", "");
    const QHash<qint64, QDate> all = LastPlayed::forAllSongs(dbConnection);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(byCategory.value(ids[i]), cases[i].expected) << cases[i].name;
        EXPECT_EQ(all.value(ids[i]), cases[i].expected) << cases[i].name;
    }
}

INSTANTIATE_TEST_SUITE_P(KeptOrNot, LastPlayedBothDatabasesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LatestKept" : "EveryPlayRead"; });

struct ChangeCase {
    const char* name;
    QStringList dates;
    const char* change;  // SQL run with the song's ID bound to every ?
    QDate expected;
};

// The latest play stays right whatever is done to the plays afterwards.
TEST_F(LastPlayedTest, LatestFollowsChangedPlays)
{
    // Each change runs after all plays are added, so the latest play must come from what is left:
    // deleting "03/01/26" from 01/04, 03/01 and 02/01 leaves 02/01/26, and deleting only the newer
    // of two "03/01/26" rows still leaves 03/01/26.
    const std::vector<ChangeCase> cases = {
        {"latest deleted", {"01/04/26", "03/01/26", "02/01/26"},
         "DELETE FROM played_on WHERE songID = ? AND played_date = '03/01/26'", QDate(2026, 2, 1)},
        {"earlier deleted", {"01/04/26", "03/01/26"},
         "DELETE FROM played_on WHERE songID = ? AND played_date = '01/04/26'", QDate(2026, 3, 1)},
        {"one of two latest deleted", {"03/01/26", "03/01/26", "01/04/26"},
         "DELETE FROM played_on WHERE ID = (SELECT max(ID) FROM played_on WHERE songID = ?)", QDate(2026, 3, 1)},
        {"every play deleted", {"01/04/26", "03/01/26"}, "DELETE FROM played_on WHERE songID = ?", QDate()},
        {"other written form deleted", {"6/12/2005", "06/11/05"},
         "DELETE FROM played_on WHERE songID = ? AND played_date = '6/12/2005'", QDate(2005, 6, 11)},
        {"other written form added", {"06/11/05"},
         "INSERT INTO played_on (title, played_date, songID) VALUES ('t', '6/12/2005', ?)", QDate(2005, 6, 12)},
        {"latest date edited back", {"01/04/26", "03/01/26"},
         "UPDATE played_on SET played_date = '12/25/25' WHERE songID = ? AND played_date = '03/01/26'",
         QDate(2026, 1, 4)},
        {"date edited to text", {"01/04/26", "03/01/26"},
         "UPDATE played_on SET played_date = 'Easter' WHERE songID = ? AND played_date = '03/01/26'",
         QDate(2026, 1, 4)},
        {"not a day added", {"01/04/26"},
         "INSERT INTO played_on (title, played_date, songID) VALUES ('t', '13/45/26', ?)", QDate(2026, 1, 4)},
        {"set saved again under its date", {"01/04/26", "03/01/26"},
         "DELETE FROM played_on WHERE played_date = '03/01/26' AND songID = ?", QDate(2026, 1, 4)},
    };
    std::vector<qint64> ids;
    for (const ChangeCase& c : cases) {
        ids.push_back(addSong(c.name, "Worship"));
        addPlays(ids.back(), c.dates);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString change = QString::fromLatin1(cases[i].change);
        // Builds a list holding the song's ID once per question mark, so a change with one mark or
        // several gets a value for each.
        exec(change, QVariantList(change.count(QLatin1Char('?')), ids[i]));
    }

    const QHash<qint64, QDate> all = LastPlayed::forAllSongs(dbConnection);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(all.value(ids[i]), cases[i].expected) << cases[i].name;
    // ids[3] is the "every play deleted" case: its song must be absent from the hash, not present
    // with an invalid date.
    EXPECT_FALSE(all.contains(ids[3])) << "a song with no plays left has no date";
}

TEST_F(LastPlayedTest, PlayMovedToAnotherSongLeavesBothRight)
{
    const qint64 from = addSong("From", "Worship");
    const qint64 to = addSong("To", "Worship");
    addPlays(from, {"01/04/26", "03/01/26"});
    addPlays(to, {"02/01/26"});

    // Moves the 03/01/26 play from one song to the other in a single update, so the old song must
    // fall back to 01/04/26 and the new one rise from 02/01/26 to 03/01/26.
    exec("UPDATE played_on SET songID = ? WHERE songID = ? AND played_date = '03/01/26'", {to, from});

    const QHash<qint64, QDate> all = LastPlayed::forAllSongs(dbConnection);
    EXPECT_EQ(all.value(from), QDate(2026, 1, 4));
    EXPECT_EQ(all.value(to), QDate(2026, 3, 1));

    // With every play deleted, both the lookup and the last_played table must be empty, so no row
    // is left for a song without plays.
    exec("DELETE FROM played_on");
    EXPECT_TRUE(LastPlayed::forAllSongs(dbConnection).isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM last_played"), 0);
}

// Many changes of every kind, in a fixed random order: the kept latest plays
// then give what reading every play gives.
TEST_F(LastPlayedTest, KeptLatestPlaysAgreeWithEveryPlayAfterManyChanges)
{
    // Texts mix readable dates, century edges, leap and non-leap 29 Februaries, impossible days,
    // the four-digit form, plain text and the empty string.
    const QStringList texts{"03/01/26", "02/22/26", "12/31/99", "01/01/00", "01/01/90", "12/31/89", "02/29/24",
                            "02/29/26", "02/30/26", "13/45/20", "6/12/2005", "Easter", ""};
    // A fixed seed gives the same steps on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Returns a value from 0 to n - 1.
    const auto pick = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    for (int step = 0; step < 600; ++step) {
        const QString text = texts[pick(int(texts.size()))];
        // Song IDs 1 to 6 are used directly, with no songs added, so only played_on and what is
        // kept for it change.
        const int song = 1 + pick(6);
        // Three of the six choices insert, so plays build up over the 600 steps; the others delete
        // a random play of one song, delete every play with a given text across all songs, or move
        // a random play to another date and song.
        switch (pick(6)) {
        case 0:
        case 1:
        case 2:
            exec("INSERT INTO played_on (title, played_date, songID) VALUES ('t', ?, ?)", {text, song});
            break;
        case 3:
            exec("DELETE FROM played_on WHERE ID = (SELECT ID FROM played_on WHERE songID = ? ORDER BY random() "
                 "LIMIT 1)",
                 {song});
            break;
        case 4:
            exec("DELETE FROM played_on WHERE played_date = ?", {text});
            break;
        case 5:
            exec("UPDATE played_on SET played_date = ?, songID = ? WHERE ID = (SELECT ID FROM played_on ORDER BY "
                 "random() LIMIT 1)",
                 {text, 1 + pick(6)});
            break;
        }
    }
    // Ensures enough plays remain for the comparison to mean something.
    ASSERT_GT(count("SELECT count(*) FROM played_on"), 20);

    const QHash<qint64, QDate> kept = LastPlayed::forAllSongs(dbConnection);
    // The answer read with the kept latest plays is taken first; the same lookup without them must
    // then give an equal hash, song by song.
    dropKeptLatestPlays();
    EXPECT_EQ(kept, LastPlayed::forAllSongs(dbConnection));
}

TEST_F(LastPlayedTest, CategoryQueryReadsOnlyThatCategorysSongs)
{
    const qint64 both = addSong("Both", "Praise", "Worship");
    const qint64 praise = addSong("Praise only", "Praise");
    const qint64 worship = addSong("Worship only", "Worship");
    // Added with raw SQL to put categories in the third and fifth slots, which addSong cannot
    // reach; its results show that forCategories searches those slots too.
    exec("INSERT INTO songs (title, cat1, cat3, cat5) VALUES ('Fifth slot', 'Other', 'Praise', 'Worship')");
    const qint64 fifth = scalar("SELECT MAX(ID) FROM songs").toLongLong();
    for (qint64 id : {both, praise, worship, fifth})
        addPlays(id, {"03/01/26"});

    QList<qint64> worshipSongs = LastPlayed::forCategories(dbConnection, "Worship", "").keys();
    std::sort(worshipSongs.begin(), worshipSongs.end());
    EXPECT_EQ(worshipSongs, (QList<qint64>{both, worship, fifth}));
    // With two categories, only songs holding both count, in any slots, so "Praise only" and
    // "Worship only" drop out.
    QList<qint64> bothCats = LastPlayed::forCategories(dbConnection, "Worship", "Praise").keys();
    std::sort(bothCats.begin(), bothCats.end());
    EXPECT_EQ(bothCats, (QList<qint64>{both, fifth}));
    EXPECT_EQ(LastPlayed::forCategories(dbConnection, "Worship", "").value(fifth), QDate(2026, 3, 1));
}

TEST_F(LastPlayedTest, PlayDatesNewestFirstDistinctAndCapped)
{
    const qint64 id = addSong("Song", "Worship");
    // Two plays share 11/01/05 and one text is unreadable, which leaves three distinct dates.
    addPlays(id, {"03/01/05", "11/01/05", "11/01/05", "01/04/06", "junk"});

    // Dates come back newest first, each once, with the unreadable text skipped; a limit of 2
    // keeps the two newest, and an ID with no song gives an empty list.
    EXPECT_EQ(LastPlayed::playDates(dbConnection, id, 30),
              QList<QDate>({QDate(2006, 1, 4), QDate(2005, 11, 1), QDate(2005, 3, 1)}));
    EXPECT_EQ(LastPlayed::playDates(dbConnection, id, 2), QList<QDate>({QDate(2006, 1, 4), QDate(2005, 11, 1)}));
    EXPECT_TRUE(LastPlayed::playDates(dbConnection, 9999, 30).isEmpty());
}

}  // namespace
