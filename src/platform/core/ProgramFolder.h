#pragma once

#include <QString>

// The program folder holds db1.mdb, config/ and the data folders. It is the
// folder of the executable unless QUIREVALE_HOME names another.
namespace ProgramFolder {

QString path();

// A path inside the program folder; parts are joined with the native separator
// and keep their blanks ("saved sets").
QString file(const QString& relative);

// Clears what saves killed midway left in the program folder and its folders
// (see AtomicFile::removeStale).
void removeStaleTemporaries();

// Makes `folder` a fresh program folder from the delivered files: the empty
// database (writable), config/ and the empty data folders. False, with the
// reason, when the delivered database cannot be copied.
bool makeFrom(const QString& delivered, const QString& folder, QString* error = nullptr);

}  // namespace ProgramFolder
