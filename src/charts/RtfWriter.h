#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A small writer of rich-text (RTF) documents: paragraphs of plain text in one
// font, plain ASCII on disk. "\", "{" and "}" are escaped, and every other
// character outside ASCII is written as its Unicode number, so word processors
// show the right letters whatever their code page.
namespace RtfWriter {

struct Style {
    QString fontName = QStringLiteral("Arial");
    int pointSize = 12;
    bool bold = false;
    bool centred = false;
};

// One paragraph's text in RTF: escaped, tabs and line breaks as RTF controls.
QByteArray escape(const QString& text);

// A document whose first paragraph is empty and unstyled, and whose further
// paragraphs are the given lines in the given style (a lyric sheet: the empty
// line, then the lyrics in large centred type).
QByteArray documentAfterEmptyLine(const QStringList& lines, const Style& style);

}  // namespace RtfWriter
