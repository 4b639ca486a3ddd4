#pragma once

#include <QDate>
#include <QRgb>
#include <QString>

#include <cstdint>

// Value types shared by the grid's model, files, printing and widget.
// Columns and rows count from 1; row 0 is the column-header row and column 0
// the row-header column. In block operations -1 means "every column" or
// "every row".
namespace grid {

enum class CellType : std::uint8_t { Plain = 0, Date = 1, Number = 2, Combo = 3, Picture = 4 };

// Numbered as the windows' layouts give them (centred = 2).
enum class HAlign : std::uint8_t { Left = 0, Right = 1, Center = 2 };
enum class VAlign : std::uint8_t { Top = 0, Bottom = 1, Center = 2 };

// How a date cell shows its year; a two-digit date cell always holds the
// service-date text "mm/dd/yy".
enum class DateYear : std::uint8_t { TwoDigit = 0, FourDigit = 1 };

enum BorderEdge : std::uint8_t {
    BorderNone = 0,
    BorderLeft = 1,
    BorderTop = 2,
    BorderRight = 4,
    BorderBottom = 8,
    BorderAll = 15,
};

enum class SortOrder : std::uint8_t { None = 0, Ascending = 1, Descending = 2 };

struct SortKey {
    int col = 1;
    SortOrder order = SortOrder::Ascending;
};

struct Span {
    int col = 0;
    int row = 0;
    int cols = 1;   // columns covered, anchor included
    int rows = 1;
    bool contains(int c, int r) const { return c >= col && c < col + cols && r >= row && r < row + rows; }
    friend bool operator==(const Span&, const Span&) = default;
};

// A rectangle of cells, inclusive, 1-based.
struct CellRange {
    int col1 = 0;
    int row1 = 0;
    int col2 = -1;
    int row2 = -1;
    bool isEmpty() const { return col2 < col1 || row2 < row1; }
    int cols() const { return col2 - col1 + 1; }
    int rows() const { return row2 - row1 + 1; }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// Size units of the grid: column widths in characters, row heights in points.
constexpr double kDefaultColWidth = 8.0;       // characters
constexpr double kDefaultRowHeight = 12.75;    // points
constexpr double kPointsPerChar = 5.25;        // one width character = 7 pixels at 96 dpi
constexpr double kCellPaddingPoints = 1.5;     // printed and exported, each side
constexpr double kDefaultFontPoints = 8.25;    // its characters are about one width character wide
constexpr int kScreenCellPadding = 1;          // pixels, each side

inline double charsToPoints(double chars) { return chars * kPointsPerChar + 2 * kCellPaddingPoints; }
inline int pointsToPixels(double points) { return int(points * 96.0 / 72.0 + 0.5); }

// A column on screen: its characters and a pixel on either side, so that the
// designed grids fit the places the windows give them.
inline int charsToPixels(double chars) { return int(chars * kPointsPerChar * 96.0 / 72.0 + 2 * kScreenCellPadding + 0.5); }
inline double pixelsToChars(int pixels) { return (pixels - 2 * kScreenCellPadding) * 72.0 / 96.0 / kPointsPerChar; }

// Bounds on what a grid may hold; the snapshot loader refuses files beyond them.
constexpr int kMaxSheets = 256;
constexpr int kMaxCols = 1024;
constexpr int kMaxRows = 1000000;

}  // namespace grid
