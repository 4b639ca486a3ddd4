#pragma once

#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace grid {
class GridModel;
}

// A song typed as plain text (a line of chords above each lyric line) read
// line by line, its lines marked as title, chord or lyric lines, and turned
// into the rows of chart pages.
namespace TextImport {

inline constexpr int kMaxLines = 500;      // lines the import grid holds
inline constexpr int kConvertedRows = 100; // import rows that take part in a conversion
inline constexpr int kMaxChords = 30;      // chords taken from one line
// Enough for 500 lines of any song; a larger file is read only this far.
inline constexpr qint64 kMaxReadBytes = 1024 * 1024;

// A row's role is its back colour in the import grid.
enum class Role { None, Title, Chord, Lyric };
QRgb colorOf(Role role);  // white for None
Role roleOfColor(QRgb color);

// The non-empty lines of a text file, at most kMaxLines; none when the file
// cannot be read. UTF-8, or Windows-1252 where it is not valid UTF-8.
QStringList readLines(const QString& path);

// The chords of a chord line: its words, split at blanks, tabs and ":".
QStringList chordsOf(const QString& line);

struct Row {
    Role role = Role::None;
    QString text;
};

// Writes the rows (import rows 1, 2, ...; only the first kConvertedRows take
// part) into the chart's addressed page from title row 1, chord row 5 and
// lyric row 6. When a page's lyric rows are full, addPage appends a page and
// addresses it, and the chord and lyric rows start again at 5 and 6. When
// addPage cannot (false), the conversion ends there; the result is false when
// marked rows were left out for that.
bool convert(const std::vector<Row>& rows, grid::GridModel& chart, const std::function<bool()>& addPage);

}  // namespace TextImport
