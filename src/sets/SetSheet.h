#pragma once

#include <QRgb>
#include <QString>
#include <QStringList>

class fpSpread;

// The layout shared by the set sheet, saved sets and set designs: row 1 holds
// "Set List For:" and the date cell (2, 1); column 1 holds the design's
// labels, column 2 the titles.
namespace SetSheet {

constexpr int kDateCol = 2;
constexpr int kDateRow = 1;
constexpr int kTitleCol = 2;
constexpr int kFirstTitleRow = 2;

// A title whose song has a chart on file.
constexpr QRgb sheetMusicFlagColor = 0xffb4ffb4;  // RGB(180, 255, 180)
constexpr QRgb white = 0xffffffff;

// The grid as an empty set sheet: one sheet of 2 columns and 25 rows with
// "Set List For:" and the date cell, nothing else of what it held before.
void makeEmpty(fpSpread& sheet);

// (2, 1) as a date cell: month/day/two-digit year, 1990 to 2100.
void makeDateCell(fpSpread& sheet);

// The non-empty texts of column 2, from row 2 to the last row of the sheet,
// in row order: "Clear Set" and "Add Row" make sheets longer than the design.
QStringList titles(const fpSpread& sheet);

// "Set For 12_25_05" for "12/25/05" (also "Set For 1_05_06" for "1/05/06");
// empty for a date text of any other length.
QString proposedFileName(const QString& dateText);

}  // namespace SetSheet
