#pragma once

#include <QByteArray>
#include <QString>

// Text files from elsewhere (a song typed in another program) are UTF-8 as a
// rule, but older ones are in the Windows code page: bytes that are not valid
// UTF-8 are read as Windows-1252.
namespace ImportedText {

QString decode(const QByteArray& bytes);

// The lines of a text, split at LF, CR LF or a lone CR, without their ends.
QStringList lines(const QString& text);

}  // namespace ImportedText
