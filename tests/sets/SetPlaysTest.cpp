/*
 * Checks recordSetPlays, which replaces one date's rows in played_on with the set's titles, and
 * hasKnownTitle, which reports whether any listed title exists in the songs table. The fixture
 * adds songs and plays directly and reads a date's plays back in stored order. The tests show how
 * titles are matched and made unique and how the date is checked and stored. They also cover when
 * a set counts as already recorded, a declined replacement, and a failed write that must leave the
 * old rows.
 */
#include "platform/core/Failure.h"
#include "sets/SetPlays.h"
#include "shell/Module1.h"
#include "support/ProgramFolderFixture.h"

namespace {

class SetPlaysTest : public ProgramFolderFixture {
protected:
    qint64 addSong(const QString& title)
    {
        exec("INSERT INTO songs (title, cat1) VALUES (?, 'Worship')", {title});
        // The new song's ID is taken as the largest ID, so this needs songs to be added one at a
        // time.
        return scalar("SELECT MAX(ID) FROM songs").toLongLong();
    }
    void addPlay(const QString& title, const QString& date, qint64 songId)
    {
        exec("INSERT INTO played_on (title, played_date, songID) VALUES (?, ?, ?)", {title, date, songId});
    }
    // "title|songID" of the date's plays in stored order.
    QStringList playsOn(const QString& date)
    {
        QStringList rows;
        // Rows are read in ID order, so the result shows the order in which recordSetPlays
        // inserted them.
        for (auto rs = dbConnection.query("SELECT title, songID FROM played_on WHERE played_date = ? ORDER BY ID",
                                          {date});
             !rs.atEnd(); rs.next())
            rows << rs.text("title") + "|" + rs.text("songID");
        return rows;
    }
};

TEST_F(SetPlaysTest, SaveSet_ReplacesThatDatesPlays)
{
    const qint64 a = addSong("Amazing Grace");
    const qint64 b = addSong("Be Thou My Vision");
    const qint64 c = addSong("Come Thou Fount");
    // This play did not come from the set, yet the replacement removes it too, since all plays of
    // the date are replaced.
    addPlay("Come Thou Fount", "12/25/05", c);  // entered in the song library, not in the set
    addPlay("Amazing Grace", "12/24/05", a);

    EXPECT_EQ(recordSetPlays(dbConnection, "12/25/05", {"Amazing Grace", "Be Thou My Vision"}),
              SetPlaysResult::Recorded);
    // Recording the same date again with the order reversed replaces the earlier rows, so only the
    // second order remains.
    EXPECT_EQ(recordSetPlays(dbConnection, "12/25/05", {"Be Thou My Vision", "Amazing Grace"}),
              SetPlaysResult::Recorded);

    EXPECT_EQ(playsOn("12/25/05"),
              QStringList({QString("Be Thou My Vision|%1").arg(b), QString("Amazing Grace|%1").arg(a)}));
    EXPECT_EQ(playsOn("12/24/05").size(), 1) << "other dates stay";
}

TEST_F(SetPlaysTest, RepeatsUnknownTitlesAndPiecesOfTitles)
{
    const qint64 long_ = addSong("Holy Holy Holy");
    const qint64 short_ = addSong("Holy");
    addSong("Holy");  // a second song of the same title: the first one counts

    recordSetPlays(dbConnection, "03/01/26",
                   {"Holy Holy Holy", "Typed In By Hand", "", "Holy", "Holy Holy Holy", "Typed In By Hand"});

    EXPECT_EQ(playsOn("03/01/26"), QStringList({QString("Holy Holy Holy|%1").arg(long_),
                                                QString("Holy|%1").arg(short_)}));
}

TEST_F(SetPlaysTest, TitlesAreMatchedAndStoredExactly)
{
    const qint64 apostrophe = addSong("It's Well");
    const qint64 accents = addSong("Ô Père, élève-nous");
    addSong("amazing grace");

    // Matching is exact: the apostrophe and the accents match, while "Amazing Grace" does not
    // match the lower-case song and is dropped.
    recordSetPlays(dbConnection, "03/01/26", {"It's Well", "Ô Père, élève-nous", "Amazing Grace"});

    EXPECT_EQ(playsOn("03/01/26"), QStringList({QString("It's Well|%1").arg(apostrophe),
                                                QString("Ô Père, élève-nous|%1").arg(accents)}))
        << "a title differing in case is another title";
}

TEST_F(SetPlaysTest, TwentyThreePlaysOfTheSetsTitlesCountAsRecorded)
{
    QStringList titles;
    for (int i = 1; i <= 24; ++i) {
        titles << QString("Song %1").arg(i);
        addSong(titles.last());
    }
    for (int i = 0; i < 23; ++i)
        addPlay(titles[i], "01/01/06", i + 1);
    addPlay("Elsewhere", "01/01/06", 999);

    bool asked = false;
    // 23 of the set's titles already have plays on the date, so the call reports AlreadyRecorded
    // without calling the question; the play for "Elsewhere" is not counted.
    EXPECT_EQ(recordSetPlays(dbConnection, "01/01/06", titles, [&] { asked = true; return true; }),
              SetPlaysResult::AlreadyRecorded);
    EXPECT_FALSE(asked);
    // Nothing was written: the 23 plays and the one for "Elsewhere" make 24.
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on WHERE played_date = '01/01/06'"), 24);

    exec("DELETE FROM played_on WHERE title = 'Song 1'");  // 22 left: below the threshold
    // With 22 left the set is recorded again, and the date's rows become the 24 set titles, so the
    // play for "Elsewhere" is gone.
    EXPECT_EQ(recordSetPlays(dbConnection, "01/01/06", titles), SetPlaysResult::Recorded);
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on WHERE played_date = '01/01/06'"), 24);
}

TEST_F(SetPlaysTest, DeclinedLeavesThePlayHistory)
{
    const qint64 a = addSong("Amazing Grace");
    addPlay("Amazing Grace", "12/25/05", a);
    addSong("Be Thou My Vision");

    // The question answering false leaves the date's plays untouched and reports Declined.
    EXPECT_EQ(recordSetPlays(dbConnection, "12/25/05", {"Be Thou My Vision"}, [] { return false; }),
              SetPlaysResult::Declined);
    EXPECT_EQ(playsOn("12/25/05"), QStringList({QString("Amazing Grace|%1").arg(a)}));
}

TEST_F(SetPlaysTest, DateIsStoredInServiceDateForm)
{
    const qint64 a = addSong("Amazing Grace");
    addPlay("Amazing Grace", "06/12/05", a);
    addSong("Be Thou My Vision");

    // "6/12/2005" is stored as "06/12/05". It replaces the existing play stored under that form,
    // so one row is left.
    recordSetPlays(dbConnection, "6/12/2005", {"Be Thou My Vision"});

    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on WHERE played_date = '06/12/05'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on WHERE played_date = '6/12/2005'"), 0);
}

TEST_F(SetPlaysTest, NotADateWritesNothing)
{
    const qint64 a = addSong("Amazing Grace");
    addPlay("Amazing Grace", "", a);
    // Each of these dates makes the call throw Failure, and no row is removed or added.
    for (const char* date : {"", "13/01/05", "02/30/06", "next sunday", "6/12/1985"})
        EXPECT_THROW(recordSetPlays(dbConnection, date, {"Amazing Grace"}), Failure) << date;
    EXPECT_EQ(count("SELECT COUNT(*) FROM played_on"), 1);
}

TEST_F(SetPlaysTest, FailedInsertKeepsTheOldPlays)
{
    const qint64 a = addSong("Amazing Grace");
    addPlay("Amazing Grace", "12/25/05", a);
    addSong("Be Thou My Vision");
    // Make the insert fail part-way, after the delete has run.
    exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON played_on "
         "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");

    // The delete and the insert must fail together, so the throw leaves the date's old play in
    // place.
    EXPECT_THROW(recordSetPlays(dbConnection, "12/25/05", {"Be Thou My Vision"}), Failure);

    exec("DROP TRIGGER refuse");
    EXPECT_EQ(playsOn("12/25/05"), QStringList({QString("Amazing Grace|%1").arg(a)}));
}

TEST_F(SetPlaysTest, KnownTitleTest)
{
    addSong("It's Well");
    EXPECT_TRUE(hasKnownTitle(dbConnection, {"Nobody Knows", "", "It's Well"}));
    // Title matching is exact here too, and an empty list gives false.
    EXPECT_FALSE(hasKnownTitle(dbConnection, {"Nobody Knows", "", "it's well"}));
    EXPECT_FALSE(hasKnownTitle(dbConnection, {}));
}

}  // namespace
