/*
 * Builds a throwaway program folder from the delivered one and fills its database with a seeded,
 * repeatable library of categories, songs and plays. The constructor makes the folder and calls
 * fill(); use() then points the home environment variable at the folder and opens dbConnection on
 * it, and the destructor puts the variable back. Any failure along the way leaves its reason in
 * error_, which use() checks before doing anything.
 */
#include "LargeLibrary.h"

#include "common/ServiceDate.h"
#include "platform/core/ProgramFolder.h"
#include "shell/Module1.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

const char* const kOpening[] = {"Amazing", "Holy", "Great", "Blessed", "Come", "How", "O", "Glorious", "Faithful",
                                "Living", "Mighty", "Gentle", "Wonderful", "Ancient", "Endless", "Morning",
                                "Shout", "Sing", "Lift", "Praise"};
const char* const kMiddle[] = {"Grace", "Love", "Light", "King", "Savior", "Spirit", "River", "Mercy", "Name",
                               "Heart", "Fire", "Rock", "Lamb", "Cross", "Glory", "Hope", "Peace", "Joy",
                               "Shepherd", "Kingdom", "Throne", "Word", "Song", "Day", "Fountain"};
const char* const kEnding[] = {"", " of the Nations", " Over Me", " Is Here", " Forever", " (Live)", " Again",
                               " of Heaven", " in the Valley", " O'er All", " for Ever and Ever", " Within",
                               " — Reprise", " to the Lord", " We Sing"};
const char* const kFirstNames[] = {"Anna", "Ben", "Chris", "Dana", "Eli", "Fay", "Gus", "Hannah", "Ira", "Jo",
                                   "Kai", "Lena", "Matt", "Nia", "Owen", "Pia", "Rob", "Sara", "Tom", "Zoë"};
const char* const kLastNames[] = {"Tomlin", "Redman", "O'Neil", "Baloche", "Wesley", "Watts", "Crosby",
                                  "Getty", "Townend", "Hughes", "Zschech", "Fielding", "Brown", "Maher",
                                  "Dunn", "Newton", "Lyte", "Cowper", "Doerksen", "Smith"};
const char* const kKeys[] = {"C", "D", "E", "F", "G", "A", "B", "Bb", "Eb", "Ab", "Db", "F#"};

template <class T, size_t N>
QString pick(const T (&list)[N], std::mt19937& random)
{
    // UTF-8 decoding keeps names such as "Zoë" and the dash in " — Reprise" intact; the index is
    // uniform over all N entries.
    return QString::fromUtf8(list[std::uniform_int_distribution<size_t>(0, N - 1)(random)]);
}

}  // namespace

LargeLibrary::LargeLibrary(const LargeLibrarySize& size)
{
    // A temporary folder that could not be made leaves error_ set, so use() refuses later.
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    // makeFrom reports its own failure through error_, and fill() is then skipped.
    if (!ProgramFolder::makeFrom(QStringLiteral(QUIREVALE_DELIVERED_DIR), dir_.path(), &error_))
        return;
    // fill()'s result is not checked here, because a failed fill has already written its reason
    // into error_.
    fill(size);
}

LargeLibrary::~LargeLibrary()
{
    // homeSet_ is true only after use() ran, so a library that was never used leaves the
    // environment and dbConnection alone.
    if (homeSet_) {
        dbConnection.close();
        // A null value means the variable was unset before use(), so it is removed rather than set
        // to an empty value.
        if (previousHome_.isNull())
            qunsetenv("QUIREVALE_HOME");
        else
            qputenv("QUIREVALE_HOME", previousHome_);
    }
}

QString LargeLibrary::databasePath() const
{
    return QDir(dir_.path()).filePath(QStringLiteral("db1.mdb"));
}

bool LargeLibrary::use()
{
    if (!error_.isEmpty())
        return false;
    // The previous value is saved on the first call only, so a second use() cannot record this
    // folder's own path as the value to restore.
    if (!homeSet_) {
        previousHome_ = qgetenv("QUIREVALE_HOME");
        homeSet_ = true;
    }
    qputenv("QUIREVALE_HOME", dir_.path().toLocal8Bit());
    return Module1::openDatabase(&error_);
}

bool LargeLibrary::fill(const LargeLibrarySize& size)
{
    // A named connection of its own keeps the filling apart from dbConnection and any default
    // connection.
    const QString connection = QStringLiteral("large-library");
    bool ok = true;
    {
        // The enclosing block destroys db and q before removeDatabase runs, so the connection is
        // no longer in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath());
        if (!db.open()) {
            error_ = db.lastError().text();
            ok = false;
        } else {
            // A fixed seed makes the same size produce the same library on every run.
            std::mt19937 random(20260301);
            // One transaction for all the inserts means a single commit, or a full rollback when
            // any insert fails.
            db.transaction();
            QSqlQuery q(db);
            // Recording the failure in ok also ends each loop, because every loop tests ok.
            auto fail = [&](const QSqlQuery& query) {
                error_ = query.lastError().text();
                ok = false;
            };

            // Categories: "Hymns" is delivered; the rest are made here.
            QStringList categories{QStringLiteral("Hymns")};
            q.prepare(QStringLiteral("INSERT INTO categories (name, description) VALUES (?, ?)"));
            // The count starts at 1 because the delivered "Hymns" already counts as one; with 50
            // categories, 49 are made here, and the appended number keeps their names distinct.
            for (int i = 1; ok && i < size.categories; ++i) {
                const QString name = pick(kMiddle, random) + QStringLiteral(" Songs ") + QString::number(i);
                categories << name;
                q.addBindValue(name);
                q.addBindValue(QStringLiteral("Songs of ") + name.toLower());
                if (!q.exec())
                    fail(q);
            }

            // Songs, each with five distinct categories.
            std::vector<QString> titles;
            std::vector<qint64> ids;
            titles.reserve(size_t(size.songs));
            q.prepare(QStringLiteral("INSERT INTO songs (title, artist, dakey, cat1, cat2, cat3, cat4, cat5, "
                                     "playlist, fileLoco, CCLI, soundFile) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            std::vector<int> order(size_t(categories.size()));
            for (int i = 0; ok && i < size.songs; ++i) {
                QString title = pick(kOpening, random) + QLatin1Char(' ') + pick(kMiddle, random) + pick(kEnding, random);
                // Only every third title gets its index appended, so the other titles may repeat.
                if (i % 3 == 0)
                    title += QStringLiteral(" ") + QString::number(i);
                titles.push_back(title);
                q.addBindValue(title);
                q.addBindValue(pick(kFirstNames, random) + QLatin1Char(' ') + pick(kLastNames, random));
                q.addBindValue(pick(kKeys, random));
                for (size_t k = 0; k < order.size(); ++k)
                    order[k] = int(k);
                // A fresh shuffle for each song, taking the first five, gives five distinct
                // categories; with fewer than five categories, the remaining slots are left empty.
                std::shuffle(order.begin(), order.end(), random);
                for (int c = 0; c < 5; ++c)
                    q.addBindValue(c < int(order.size()) ? categories[order[size_t(c)]] : QString(QLatin1String("")));
                q.addBindValue(random() % 4 == 0 ? QStringLiteral("Past") : QStringLiteral("Current"));
                q.addBindValue(random() % 2 == 0 ? QDir(dir_.path()).filePath(QStringLiteral("sheetmusic/")) + title +
                                                       QStringLiteral(".qvs")
                                                 : QString(QLatin1String("")));
                // About 7 in 10 songs get a seven-digit licence number, from 1000000 to 8999999.
                q.addBindValue(random() % 10 < 7 ? QString::number(1000000 + random() % 8000000)
                                                 : QString(QLatin1String("")));
                q.addBindValue(QString(QLatin1String("")));
                if (!q.exec())
                    fail(q);
                // ids is filled in step with titles, so one index gives a play both the song's
                // title and its ID.
                ids.push_back(q.lastInsertId().toLongLong());
            }

            // Plays on the Sundays of the years before 1 March 2026; a few songs
            // are played often, most rarely.
            const QDate last(2026, 3, 1);  // a Sunday
            // One Sunday per week, 52 per year; week(random) picks how many weeks before last the
            // play falls.
            const int sundays = size.years * 52;
            q.prepare(QStringLiteral("INSERT INTO played_on (title, played_date, songID) VALUES (?, ?, ?)"));
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            std::uniform_int_distribution<int> week(0, sundays - 1);
            for (int i = 0; ok && !titles.empty() && i < size.plays; ++i) {
                const double u = unit(random);
                // Cubing u favours low indices: with 10,000 songs, u = 0.5 gives song 1250, and
                // any u below about 0.464 lands in the first 1,000 songs, so a tenth of the songs
                // get about 46% of the plays.
                const int song = std::min(int(titles.size()) - 1, int(std::floor(u * u * u * titles.size())));
                q.addBindValue(titles[size_t(song)]);
                q.addBindValue(ServiceDate::format(last.addDays(-7LL * week(random))));
                q.addBindValue(ids[size_t(song)]);
                if (!q.exec())
                    fail(q);
            }
            // A failure anywhere rolls back everything, so no half-filled library is left behind.
            if (ok)
                db.commit();
            else
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}
