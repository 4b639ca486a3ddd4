/*
 * Reads, writes and edits the e-mail hand-over file as lines, and inserts or strips the note
 * table, an escaped HTML table placed right after the html start tag.
 */
#include "email/HandOverFile.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const QString noteMark = QStringLiteral("<TABLE Width='400' name = note>");
const QString noteEnd = QStringLiteral("</TD></TR></TABLE>");
const QString lineBreakMark = QStringLiteral("<BR>");

// The start tag of the document, with or without attributes.
const QRegularExpression& htmlTag()
{
    // Matches "<html>" or "<html" followed by whitespace and attributes, in any case, but not
    // "<htmlx>".
    static const QRegularExpression tag(QStringLiteral("<html(?:\\s[^>]*)?>"),
                                        QRegularExpression::CaseInsensitiveOption);
    return tag;
}

}  // namespace

namespace HandOverFile {

QString path()
{
    return ProgramFolder::file(QStringLiteral("config/email.html"));
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only '\r' ends a line, and a '\n' right after it is swallowed; a lone '\n' stays inside
        // the line, so "a\r\nb\nc" gives "a" and "b\nc".
        if (c == QLatin1Char('\r')) {
            lines.append(line);
            line.clear();
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line.append(c);
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QString joined(const QStringList& lines)
{
    return lines.join(QString());
}

std::optional<QStringList> readLines(const QString& file, QString* error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return std::nullopt;
    }
    return splitLines(QString::fromUtf8(in.readAll()));
}

bool writeLines(const QString& file, const QStringList& lines, QString* error)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return AtomicFile::write(file, text.toUtf8(), error);
}

QString markNoteBreaks(const QString& noteText)
{
    QString text = noteText;
    // A carriage return would end the note's line in the file and split its table.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static const QRegularExpression unmarkedBreak(QStringLiteral("(?<!<BR>)\n"));
    // A newline already preceded by "<BR>" is skipped, so marking twice adds nothing: "a\nb"
    // becomes "a<BR>\nb".
    text.replace(unmarkedBreak, lineBreakMark + QLatin1Char('\n'));
    return text;
}

QString noteTable(const QString& markedNote)
{
    // Splitting at "<BR>" before escaping keeps the marks as real tags while the text between them
    // is escaped.
    QStringList parts = markedNote.split(lineBreakMark);
    for (QString& part : parts)
        part = part.toHtmlEscaped();
    return noteMark + QStringLiteral("<TR><TD>") + parts.join(lineBreakMark) + noteEnd;
}

QStringList withNote(const QStringList& lines, const QString& table)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines) {
        const QRegularExpressionMatch tag = htmlTag().match(line);
        // The table goes in after the html tag of every line that has one.
        if (tag.hasMatch())
            out.append(line.left(tag.capturedEnd()) + table + line.mid(tag.capturedEnd()));
        else
            out.append(line);
    }
    return out;
}

QStringList withoutNotes(const QStringList& lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (QString line : lines) {
        qsizetype start = 0;
        // Each removal takes everything from the mark through the first noteEnd after it, and the
        // search resumes at that same position.
        while ((start = line.indexOf(noteMark, start, Qt::CaseInsensitive)) >= 0) {
            // The note's text is escaped, so the first closing sequence is its own.
            const qsizetype end = line.indexOf(noteEnd, start, Qt::CaseInsensitive);
            // A mark with no end leaves the rest of the line as it is.
            if (end < 0)
                break;
            line.remove(start, end + noteEnd.size() - start);
        }
        out.append(line);
    }
    return out;
}

}  // namespace HandOverFile

QString typedBodyAsHtml(const QString& typed)
{
    QString html = typed.toHtmlEscaped();
    static const QRegularExpression lineBreak(QStringLiteral("(\r\n|\r|\n)"));
    // Escaping comes first so the added "<BR>" stays a tag, and the captured break is kept after
    // it.
    html.replace(lineBreak, lineBreakMark + QStringLiteral("\\1"));
    return html;
}

bool isHtmlBody(const QString& body)
{
    // A body counts as HTML when an html start tag appears anywhere in it.
    return htmlTag().match(body).hasMatch();
}
