/*
 * Gives each test its own program folder, copied from the delivered files, and points the home
 * environment variable at it. It also fixes today's date, registers all windows once per process,
 * opens the database and builds a new main window. TearDown undoes this in order: it unloads the
 * child windows, destroys the main window and settles so deferred deletions run. It then closes
 * the database, clears the date, restores the environment and verifies the expected boxes and
 * dialogs. The helpers run SQL through the shared connection.
 */
#include "support/ProgramFolderFixture.h"

#include "AllWindows.h"
#include "platform/core/Clock.h"
#include "platform/core/ProgramFolder.h"
#include "shell/Module1.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

void makeProgramFolder(const QString& folder)
{
    QString error;
    ASSERT_TRUE(ProgramFolder::makeFrom(QStringLiteral(QUIREVALE_DELIVERED_DIR), folder, &error)) << error.toStdString();
}

void ProgramFolderFixture::SetUp()
{
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    makeProgramFolder(dir_->path());
    previousHome_ = qgetenv("QUIREVALE_HOME");
    qputenv("QUIREVALE_HOME", dir_->path().toLocal8Bit());
    Clock::setToday(testToday());

    // Registration happens once per process; the static flag lasts across tests.
    static bool registered = false;
    if (!registered) {
        registerAllWindows();
        registered = true;
    }
    QString error;
    ASSERT_TRUE(Module1::openDatabase(&error)) << error.toStdString();
    mdi_ = std::make_unique<frmMDI>();
    mdi_->resize(960, 760);
}

void ProgramFolderFixture::TearDown()
{
    // Child windows are unloaded while the main window still exists, and settle deletes their
    // frames before the connection closes.
    WindowRegistry::instance().unloadAll();
    mdi_.reset();
    settle();
    dbConnection.close();
    Clock::setToday(QDate());
    if (previousHome_.isEmpty())
        qunsetenv("QUIREVALE_HOME");
    else
        qputenv("QUIREVALE_HOME", previousHome_);
    msgBox.verify();
    dialog.verify();
}

QString ProgramFolderFixture::path(const QString& relative) const
{
    return QDir(dir_->path()).filePath(relative);
}

void ProgramFolderFixture::exec(const QString& sql, const QVariantList& params)
{
    dbConnection.execute(sql, params);
}

void ProgramFolderFixture::dropKeptLatestPlays()
{
    for (const char* drop : {"DROP TRIGGER last_played_insert", "DROP TRIGGER last_played_delete",
                             "DROP TRIGGER last_played_update", "DROP VIEW play_days", "DROP TABLE last_played"})
        exec(QString::fromLatin1(drop));
}

QString ProgramFolderFixture::scalar(const QString& sql, const QVariantList& params)
{
    db::Recordset rs = dbConnection.query(sql, params);
    // The first column of the first row, or an empty string when there is none, which count turns
    // into 0.
    return rs.atEnd() ? QString() : rs.text(0);
}

int ProgramFolderFixture::count(const QString& sql, const QVariantList& params)
{
    return scalar(sql, params).toInt();
}

QStringList ProgramFolderFixture::playsOf(const QString& date)
{
    QStringList titles;
    // Lists only plays whose title still matches the song's current title, in play-row order.
    for (db::Recordset rs = dbConnection.query(
             "SELECT p.title FROM played_on p JOIN songs s ON s.ID = p.songID WHERE p.played_date = ? "
             "AND s.title = p.title ORDER BY p.ID",
             {date});
         !rs.atEnd(); rs.next())
        titles << rs.text(0);
    return titles;
}

void ProgramFolderFixture::settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // The do-while makes at least one pass even for zero milliseconds. Each pass runs deferred
    // deletions, then up to 10 ms of other events.
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < milliseconds);
}
