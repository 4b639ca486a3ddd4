#pragma once

#include <functional>

namespace grid {
class GridModel;
}

// The chart page: one sheet of 37 columns by 42 rows on which a song's title,
// chords and lyrics are laid out for printing. The chart editor, the
// transposition preview, the merged print of a chart and the song collection
// all lay their pages out with these functions. Every function works on the
// grid's addressed sheet and never changes the shown one.
//
//   rows 1-3            title rows, spanned over all columns, centred
//   row 4               spacer row, single cells
//   rows 5, 7, ..., 39  chord rows, single cells, left-aligned
//   rows 6, 8, ..., 40  lyric rows, spanned, centred
//   row 41              first footer row, spanned
//   row 42              second footer row, spanned, centred
namespace ChartPage {

inline constexpr int kColumns = 37;
inline constexpr int kRows = 42;
inline constexpr int kTitleRows = 3;
inline constexpr int kSpacerRow = 4;
inline constexpr int kFirstChordRow = 5;
inline constexpr int kFirstLyricRow = 6;
inline constexpr int kLastLyricRow = 40;     // the last row the text import fills with a lyric
inline constexpr int kFirstFooterRow = 41;
inline constexpr int kSecondFooterRow = 42;
inline constexpr double kColumnWidth = 2.5;  // characters
inline constexpr double kRowHeight = 14.88;  // points
inline constexpr double kFreshRowHeight = 15.0;  // the first page of a freshly opened editor
inline constexpr char kFontName[] = "Arial";
inline constexpr double kFontSize = 10.0;

enum class RowRole { Title, Spacer, Chord, Lyric, FirstFooter, SecondFooter, Outside };
// The role of a row of the page, 1 to 42; Outside for any other number.
RowRole roleOf(int pageRow);

// The first page of a freshly opened editor: 37 columns by 42 rows of 15
// points, Arial 10 bold; chord and spacer rows keep the grid's own (left)
// alignment, the first footer row is centred.
void formatFirstPage(grid::GridModel& grid);

// The steps of an added page's formatting, for the editor's status line.
enum class FormatStep { Shape, Font, Formats };

// A page made by Add Page (the sheet may hold anything): 37 columns by 42
// rows of 14.88 points, Arial 10 bold, centred throughout but for the chord
// rows and the first footer row, which are left-aligned. beginStep, when
// given, hears of each step as it begins.
void formatAddedPage(grid::GridModel& grid, const std::function<void(FormatStep)>& beginStep = {});

// A page of the transposition preview: as an added page, but the first
// footer row is centred.
void formatPreviewPage(grid::GridModel& grid);

// File > New on the current page: every text goes, the rows lose their own
// formats and spans (the chord rows then take the page-wide alignment), and
// the title, lyric and footer rows are spanned and centred again. The column
// widths, the page-wide font, alignment and row height stay.
void clearPage(grid::GridModel& grid);

// Spans the title rows, the even rows from 6 to lastRow and the first footer
// row of the page whose first row is `top`, over all columns, and centres
// their first cells and that of the second footer row. lastRow -1 means the
// page's own row 42.
void spanPageRows(grid::GridModel& grid, int top = 1, int lastRow = -1);

// Lays out 42 rows from `top` of a sheet that holds several pages one below
// the other (a chart merged onto its first sheet for printing): 14.88-point
// rows, Arial 10 bold, every cell centred (chord rows too), then spanPageRows.
// The rows must exist.
void formatStackedPage(grid::GridModel& grid, int top);

// The song collection: charts appended one below the other on one sheet, 42
// rows a page. Every cell centred, chord rows too; 14.88-point rows; text
// runs on into empty neighbours; each whole page's title rows and first
// footer row spanned, and every even row from row 6 to the end of the sheet.
void formatCollection(grid::GridModel& grid);

}  // namespace ChartPage
