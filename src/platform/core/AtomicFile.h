#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes goes through here: the new content is written
// to a temporary file beside the target and renamed over it, so a failed write
// leaves the old file. The temporary's name is hidden and ends in its own
// suffix ".quirevale-tmp", so no listing by extension ("*.set") shows it and
// no backup copies it; a save killed midway leaves one behind, which
// removeStale() clears later.
namespace AtomicFile {

bool write(const QString& path, const QByteArray& content, QString* error = nullptr);

// Whether a file name (without folder) is one of our temporaries.
bool isTemporary(const QString& fileName);

// Removes the temporaries in `folder` that no write has touched for
// `minutes`: their save was killed, since a write takes well under a second.
// Returns how many went.
int removeStale(const QString& folder, int minutes = 10);

}  // namespace AtomicFile
