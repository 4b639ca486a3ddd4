#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// config/email.html: the body another window hands to the e-mail window, and
// the note the user puts above it. The file is text in lines; a line ends at a
// carriage return or a carriage return and line feed, while a line feed alone
// stays inside its line (a note keeps its line feeds on the one line it sits on).
namespace HandOverFile {

QString path();

QStringList splitLines(const QString& text);
// The lines run together with nothing between them: the body as the e-mail
// window shows and sends it.
QString joined(const QStringList& lines);

// Nothing when the file cannot be read; *error then says why.
std::optional<QStringList> readLines(const QString& file, QString* error = nullptr);
// Each line followed by a carriage return and line feed, replacing the file
// in one step so that a failed write leaves the old body.
bool writeLines(const QString& file, const QStringList& lines, QString* error = nullptr);

// The note box's text with each line break marked "<BR>" (a break already
// marked is left alone, so adding the same note twice does not double it).
QString markNoteBreaks(const QString& noteText);
// The note table for a marked note text: the text escaped, the "<BR>" marks
// kept as line breaks.
QString noteTable(const QString& markedNote);

// The note table put right after the <HTML> tag of every line that has one.
QStringList withNote(const QStringList& lines, const QString& table);
// Every note table taken out; the rest of each line stays.
QStringList withoutNotes(const QStringList& lines);

}  // namespace HandOverFile

// Typed text made into an HTML body: escaped, each line break marked "<BR>".
QString typedBodyAsHtml(const QString& typed);
// Whether a body is already HTML ("<HTML>" in any case).
bool isHtmlBody(const QString& body);
