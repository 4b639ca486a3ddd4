#include "platform/core/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace AtomicFile {

namespace {

const QLatin1String kSuffix(".quirevale-tmp");

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool failed(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

}  // namespace

bool write(const QString& path, const QByteArray& content, QString* error)
{
    QFileInfo target(path);
    // A link is written through: the file it points to takes the content.
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    if (target.isDir())
        return failed(error, QStringLiteral("%1 is a folder.").arg(QDir::toNativeSeparators(target.filePath())));
    const QDir folder = target.absoluteDir();
    // The target's name is shortened in the temporary's, which must stay within name limits.
    QTemporaryFile temp(folder.filePath(QLatin1Char('.') + target.fileName().left(60) + QStringLiteral(".XXXXXX")
                                        + kSuffix));
    if (!temp.open())
        return failed(error, temp.errorString());
    // Named from the start on every system (Qt would otherwise keep it
    // nameless until the rename where it can), so that what a killed save
    // leaves is the same everywhere and known by its name.
    const QString tempName = temp.fileName();
    if (temp.write(content) != content.size() || !temp.flush())
        return failed(error, temp.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(temp.handle()) != 0)
        return failed(error, QStringLiteral("The file could not be written to the disk."));
#endif
    // A replaced file keeps its permissions; a new one gets the usual ones.
    const QFile::Permissions permissions =
        target.exists() ? target.permissions()
                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup
                              | QFile::ReadOther;
    temp.setPermissions(permissions);
    temp.close();
    std::error_code ec;
    std::filesystem::rename(fsPath(tempName), fsPath(target.absoluteFilePath()), ec);
    if (ec)
        return failed(error, QString::fromStdString(ec.message()));
    temp.setAutoRemove(false);  // it is the target now
    return true;
}

bool isTemporary(const QString& fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(kSuffix);
}

int removeStale(const QString& folder, int minutes)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60LL * minutes);
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QStringList{QLatin1Char('*') + kSuffix},
                                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries)
        if (isTemporary(entry.fileName()) && entry.lastModified().toUTC() < before && QFile::remove(entry.filePath()))
            ++removed;
    return removed;
}

}  // namespace AtomicFile
