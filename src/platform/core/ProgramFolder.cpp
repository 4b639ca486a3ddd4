/*
 * Finds the program folder and builds paths inside it, clears stale save temporaries there, and
 * fills a new program folder from delivered files. path() takes a non-empty QUIREVALE_HOME,
 * cleaned, over the executable's folder, and both file() and removeStaleTemporaries() go through
 * it.
 */
#include "platform/core/ProgramFolder.h"

#include "platform/core/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace ProgramFolder {

QString path()
{
    const QByteArray home = qgetenv("QUIREVALE_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(home));
    return QCoreApplication::applicationDirPath();
}

QString file(const QString& relative)
{
    // Cleaning collapses doubled or trailing separators, so "/opt/q" and "config/" give
    // "/opt/q/config".
    return QDir::cleanPath(path() + QLatin1Char('/') + relative);
}

void removeStaleTemporaries()
{
    const QString top = path();
    AtomicFile::removeStale(top);
    // Only one level deep: the folder itself and its direct subfolders, each with removeStale's
    // default age.
    const QStringList folders = QDir(top).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders)
        AtomicFile::removeStale(QDir(top).filePath(folder));
}

bool makeFrom(const QString& delivered, const QString& folder, QString* error)
{
    const QDir dir(folder);
    const QString database = dir.filePath(QStringLiteral("db1.mdb"));
    // QFile::copy does not overwrite, so an existing db1.mdb in the folder also fails here.
    if (!QFile::copy(delivered + QStringLiteral("/db1.mdb"), database)) {
        if (error)
            *error = QStringLiteral("no delivered db1.mdb in ") + delivered;
        return false;
    }
    // The copy gets owner read and write only, whatever permissions the delivered file had.
    QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const char* sub : {"config", "saved sets", "set designs", "schedules", "sheetmusic"})
        dir.mkpath(QString::fromLatin1(sub));
    const QDir config(delivered + QStringLiteral("/config"));
    // Config files already present are left as they are, since the copy will not replace them.
    for (const QString& name : config.entryList(QDir::Files))
        QFile::copy(config.filePath(name), dir.filePath(QStringLiteral("config/") + name));
    return true;
}

}  // namespace ProgramFolder
