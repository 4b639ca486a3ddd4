#include "common/ServiceDate.h"
#include "common/LastPlayed.h"
#include "shell/Module1.h"
#include "support/ProgramFolderFixture.h"

namespace {

class LastPlayedTest : public ProgramFolderFixture {
protected:
    qint64 addSong(const QString& title, const QString& cat1, const QString& cat2 = "")
    {
        exec("INSERT INTO songs (title, cat1, cat2) VALUES (?, ?, ?)", {title, cat1, cat2});
        return scalar("SELECT MAX(ID) FROM songs").toLongLong();
    }
    void addPlays(qint64 songId, const QStringList& dates)
    {
        for (const QString& d : dates)
            exec("INSERT INTO played_on (title, played_date, songID) VALUES ('t', ?, ?)", {d, songId});
    }
};

struct LatestCase {
    const char* name;
    QStringList dates;
    QDate expected;
};

TEST_F(LastPlayedTest, LatestOfAllPlayDatesAsDates)
{
    QStringList many;  // 40 dates in 2005, then one in January 2006 whose text sorts first
    for (int i = 0; i < 40; ++i)
        many << ServiceDate::format(QDate(2005, 1, 1).addDays(i * 7));
    many << "01/04/06";

    const std::vector<LatestCase> cases = {
        {"year change", {"12/24/03", "01/05/04"}, QDate(2004, 1, 5)},
        {"month order", {"11/01/05", "03/01/05"}, QDate(2005, 11, 1)},
        {"century", {"12/31/99", "01/01/00"}, QDate(2000, 1, 1)},
        {"unreadable passed over", {"", "not a date", "02/30/06", "05/05/05"}, QDate(2005, 5, 5)},
        {"only unreadable", {"", "junk"}, QDate()},
        {"other written forms", {"6/12/2005", "06/11/05"}, QDate(2005, 6, 12)},
        {"more than thirty dates", many, QDate(2006, 1, 4)},
        {"none", {}, QDate()},
    };
    std::vector<qint64> ids;
    for (const LatestCase& c : cases) {
        ids.push_back(addSong(c.name, "Worship"));
        addPlays(ids.back(), c.dates);
    }

    const QHash<qint64, QDate> byCategory = LastPlayed::forCategories(dbConnection, "Worship", "");
    const QHash<qint64, QDate> all = LastPlayed::forAllSongs(dbConnection);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(byCategory.value(ids[i]), cases[i].expected) << cases[i].name;
        EXPECT_EQ(all.value(ids[i]), cases[i].expected) << cases[i].name;
    }
}

TEST_F(LastPlayedTest, CategoryQueryReadsOnlyThatCategorysSongs)
{
    const qint64 both = addSong("Both", "Praise", "Worship");
    const qint64 praise = addSong("Praise only", "Praise");
    const qint64 worship = addSong("Worship only", "Worship");
    exec("INSERT INTO songs (title, cat1, cat3, cat5) VALUES ('Fifth slot', 'Other', 'Praise', 'Worship')");
    const qint64 fifth = scalar("SELECT MAX(ID) FROM songs").toLongLong();
    for (qint64 id : {both, praise, worship, fifth})
        addPlays(id, {"03/01/26"});

    QList<qint64> worshipSongs = LastPlayed::forCategories(dbConnection, "Worship", "").keys();
    std::sort(worshipSongs.begin(), worshipSongs.end());
    EXPECT_EQ(worshipSongs, (QList<qint64>{both, worship, fifth}));
    QList<qint64> bothCats = LastPlayed::forCategories(dbConnection, "Worship", "Praise").keys();
    std::sort(bothCats.begin(), bothCats.end());
    EXPECT_EQ(bothCats, (QList<qint64>{both, fifth}));
    EXPECT_EQ(LastPlayed::forCategories(dbConnection, "Worship", "").value(fifth), QDate(2026, 3, 1));
}

TEST_F(LastPlayedTest, PlayDatesNewestFirstDistinctAndCapped)
{
    const qint64 id = addSong("Song", "Worship");
    addPlays(id, {"03/01/05", "11/01/05", "11/01/05", "01/04/06", "junk"});

    EXPECT_EQ(LastPlayed::playDates(dbConnection, id, 30),
              QList<QDate>({QDate(2006, 1, 4), QDate(2005, 11, 1), QDate(2005, 3, 1)}));
    EXPECT_EQ(LastPlayed::playDates(dbConnection, id, 2), QList<QDate>({QDate(2006, 1, 4), QDate(2005, 11, 1)}));
    EXPECT_TRUE(LastPlayed::playDates(dbConnection, 9999, 30).isEmpty());
}

}  // namespace
