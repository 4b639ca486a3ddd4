/*
 * Copies files and folder trees, turning each failure into a Problem with one of the header's
 * error numbers and a path in native separators. copyFile reads the whole source, then writes it
 * through AtomicFile; copyFolderContents recurses, calling copyFile per file and collecting
 * problems rather than stopping. sameEntry and liesWithin compare canonical paths of existing
 * entries.
 */
#include "library/FileCopy.h"

#include "platform/core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileCopy {

namespace {

int numberFor(QFileDevice::FileError error)
{
    // Only a permission error keeps its own number; all others become PathFileAccessError.
    return error == QFileDevice::PermissionsError ? PermissionDenied : PathFileAccessError;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

bool copyFile(const QString& from, const QString& to, Problem* problem)
{
    // A null problem is allowed; the caller then gets just false.
    auto fail = [&](int number, const QString& text) {
        if (problem)
            *problem = Problem{number, text};
        return false;
    };
    QFile source(from);
    if (!QFileInfo(from).isFile())
        return fail(FileNotFound, QStringLiteral("The file %1 was not found.").arg(shown(from)));
    if (!source.open(QIODevice::ReadOnly))
        return fail(numberFor(source.error()),
                    QStringLiteral("The file %1 could not be read: %2").arg(shown(from), source.errorString()));
    const QByteArray content = source.readAll();
    // A read can fail after a good open; checking here keeps a short read from being written.
    if (source.error() != QFileDevice::NoError)
        return fail(numberFor(source.error()),
                    QStringLiteral("The file %1 could not be read: %2").arg(shown(from), source.errorString()));
    QString error;
    if (!AtomicFile::write(to, content, &error)) {
        // Only text comes back, so PermissionDenied is chosen just when the target's folder exists
        // but is not writable.
        const QFileInfo folder(QFileInfo(to).absolutePath());
        const bool denied = folder.isDir() && !folder.isWritable();
        return fail(denied ? PermissionDenied : PathFileAccessError,
                    QStringLiteral("The file %1 could not be written: %2").arg(shown(to), error));
    }
    return true;
}

QList<Problem> copyFolderContents(const QString& from, const QString& to)
{
    QList<Problem> problems;
    const QDir source(from);
    if (!source.exists())
        return {Problem{PathNotFound, QStringLiteral("The folder %1 was not found.").arg(shown(from))}};
    if (!QFileInfo(to).isDir())
        return {Problem{PathNotFound, QStringLiteral("The folder %1 was not found.").arg(shown(to))}};
    // Copying a into a/b would recurse into each fresh copy without end.
    if (liesWithin(to, from))
        return {Problem{PathFileAccessError,
                        QStringLiteral("The folder %1 lies in %2, so it cannot take a copy of it.").arg(shown(to), shown(from))}};
    const QDir target(to);
    const QFileInfoList entries =
        source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A save killed midway left it; it is no file of the user's.
        if (entry.isFile() && AtomicFile::isTemporary(entry.fileName()))
            continue;
        const QString destination = target.filePath(entry.fileName());
        if (entry.isDir()) {
            // An existing subfolder is reused; if a file holds its name, mkdir fails and that
            // subtree is skipped.
            if (!QFileInfo(destination).isDir() && !target.mkdir(entry.fileName())) {
                problems << Problem{PathFileAccessError,
                                    QStringLiteral("The folder %1 could not be created.").arg(shown(destination))};
                continue;
            }
            problems << copyFolderContents(entry.filePath(), destination);
        } else {
            Problem problem;
            if (!copyFile(entry.filePath(), destination, &problem))
                problems << problem;
        }
    }
    return problems;
}

bool sameEntry(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // Two missing paths both canonicalize to empty, so empty never matches.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool liesWithin(const QString& path, const QString& folder)
{
    const QString inner = QFileInfo(path).canonicalFilePath();
    const QString outer = QFileInfo(folder).canonicalFilePath();
    if (inner.isEmpty() || outer.isEmpty())
        return false;
    // The added slash stops sibling prefixes: /data/setx does not lie in /data/set.
    return inner == outer || inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

}  // namespace FileCopy
