#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes goes through here: the new content is written
// beside the target and renamed over it, so a failed write leaves the old file.
namespace AtomicFile {

bool write(const QString& path, const QByteArray& content, QString* error = nullptr);

}  // namespace AtomicFile
