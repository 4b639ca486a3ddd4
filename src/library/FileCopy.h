#pragma once

#include <QString>
#include <QStringList>

// The file layer of backup and restore: copy a file over another, make a
// folder, copy a folder's contents into another folder. Every file written
// goes through AtomicFile, so a failed copy leaves the old target whole.
namespace FileCopy {

// Error numbers as the old file-system object raised them.
constexpr int FileNotFound = 53;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;

struct Problem {
    int number = 0;
    QString text;
};

// Copies one file, replacing the target. False with the reason on failure.
bool copyFile(const QString& from, const QString& to, Problem* problem);

// Copies every file and subfolder of `from` into `to` (which must exist),
// replacing files of the same name and keeping files found only in `to`;
// temporaries of unfinished saves are passed over. A
// file that fails does not stop the others; each failure is listed. A `to`
// that lies in `from` is refused: the copy would copy itself again and again.
QList<Problem> copyFolderContents(const QString& from, const QString& to);

// True when both paths name the same existing file or folder.
bool sameEntry(const QString& a, const QString& b);

// True when the existing `path` is the existing `folder` or lies below it.
bool liesWithin(const QString& path, const QString& folder);

}  // namespace FileCopy
