/*
 * Reads a plain-text song as lines, maps each import-grid row's back colour to a role, and writes
 * the marked rows into chart pages. readLines caps the file at kMaxReadBytes and at kMaxLines
 * non-empty lines. colorOf and roleOfColor turn roles into back colours and back again, which is
 * how a row's role is set and later read. convert places titles, chords and lyrics on rows of the
 * addressed page and calls its addPage callback when a page's lyric rows run out. chordsOf and
 * trimBlanks shape a row's text before it is written.
 */
#include "charts/TextImport.h"

#include "charts/ChartPage.h"
#include "platform/core/ImportedText.h"
#include "platform/grid/GridModel.h"

#include <QFile>

#include <algorithm>

namespace TextImport {

namespace {

// These four back colours mark a row's role; roleOfColor matches only these exact RGB values, so a
// colour off by a single unit reads as None.
constexpr QRgb kTitle = qRgb(200, 255, 200);
constexpr QRgb kChord = qRgb(200, 200, 255);
constexpr QRgb kLyric = qRgb(255, 200, 200);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// Leading and trailing blanks go; tabs stay.
QString trimBlanks(const QString& text)
{
    // Only the space character is trimmed: "\t Am " becomes "\t Am", because the leading tab stops
    // the scan.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

}  // namespace

QRgb colorOf(Role role)
{
    switch (role) {
    case Role::Title: return kTitle;
    case Role::Chord: return kChord;
    case Role::Lyric: return kLyric;
    case Role::None: break;
    }
    return kWhite;
}

Role roleOfColor(QRgb color)
{
    // Alpha is dropped before the comparison, so a colour with any alpha still matches its role.
    const QRgb rgb = qRgb(qRed(color), qGreen(color), qBlue(color));
    if (rgb == kTitle)
        return Role::Title;
    if (rgb == kChord)
        return Role::Chord;
    if (rgb == kLyric)
        return Role::Lyric;
    return Role::None;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // When the first kMaxReadBytes hold no line end at all, end is -1, the buffer is cut to zero
    // bytes and no line is returned.
    QByteArray bytes = file.read(kMaxReadBytes);
    if (!file.atEnd()) {
        // Cut back to the last line end, so no character is split.
        const qsizetype end = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        bytes.truncate(std::max<qsizetype>(end, 0));
    }
    QStringList held;
    // Empty lines are skipped and do not count toward kMaxLines; reading stops at the 500th
    // non-empty line.
    for (const QString& line : ImportedText::lines(ImportedText::decode(bytes))) {
        if (line.isEmpty())
            continue;
        held << line;
        if (held.size() == kMaxLines)
            break;
    }
    return held;
}

QStringList chordsOf(const QString& line)
{
    QString text = trimBlanks(line);
    // Blanks and tabs both become ":", so one split handles all three separators, and
    // SkipEmptyParts drops the gaps from runs of them: "  G  C\tD:Em" gives G, C, D, Em.
    text.replace(QLatin1Char(' '), QLatin1Char(':'));
    text.replace(QLatin1Char('\t'), QLatin1Char(':'));
    QStringList chords = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (chords.size() > kMaxChords)
        chords.erase(chords.begin() + kMaxChords, chords.end());
    return chords;
}

bool convert(const std::vector<Row>& rows, grid::GridModel& chart, const std::function<bool()>& addPage)
{
    // Rows past kConvertedRows are ignored: 150 rows give last = 100.
    const int last = int(std::min<size_t>(rows.size(), kConvertedRows));
    int titleRow = 1;
    // Chord and lyric rows each step by two from their own start, so the nth chord line lands
    // directly above the nth lyric line (5 over 6, 7 over 8), whatever order the lines came in.
    int chordRow = ChartPage::kFirstChordRow;
    int lyricRow = ChartPage::kFirstLyricRow;
    for (int i = 1; i <= kConvertedRows; ++i) {
        // Only the lyric row decides when a page is full; a new page restarts the chord and lyric
        // rows, but titleRow keeps counting.
        if (lyricRow > ChartPage::kLastLyricRow) {
            if (!addPage()) {
                // No page to go on with: only marked rows still to come are lost.
                return std::none_of(rows.begin() + (i - 1), rows.begin() + last,
                                    [](const Row& row) { return row.role != Role::None; });
            }
            lyricRow = ChartPage::kFirstLyricRow;
            chordRow = ChartPage::kFirstChordRow;
        }
        if (i > last)
            break;
        const Row& row = rows[size_t(i - 1)];
        // Positions past the page's last row write nothing (setText refuses them).
        switch (row.role) {
        case Role::Title:
            chart.setText(1, titleRow++, trimBlanks(row.text));
            break;
        case Role::Chord: {
            int col = 0;
            // Each chord gets its own column, starting at column 1.
            for (const QString& chord : chordsOf(row.text))
                chart.setText(++col, chordRow, chord);
            chordRow += 2;
            break;
        }
        case Role::Lyric:
            chart.setText(1, lyricRow, trimBlanks(row.text));
            lyricRow += 2;
            break;
        case Role::None:
            break;
        }
    }
    return true;
}

}  // namespace TextImport
