/*
 * Sets up and reads the set-list sheet. makeEmpty replaces the grid state with one empty sheet of
 * 2 columns and 25 rows, labels the date row and makes its date cell. titles reads the non-empty
 * titles from kFirstTitleRow to the last row. proposedFileName builds a file name from a date
 * text.
 */
#include "sets/SetSheet.h"

#include "platform/grid/fpSpread.h"


namespace SetSheet {

void makeEmpty(fpSpread& sheet)
{
    grid::GridModel::State fresh;
    fresh.sheets.push_back(std::make_unique<grid::Sheet>());
    sheet.grid().swapState(fresh);
    sheet.setMaxCols(2);
    sheet.setMaxRows(25);
    sheet.setText(1, kDateRow, QStringLiteral("Set List For:"));
    makeDateCell(sheet);
}

void makeDateCell(fpSpread& sheet)
{
    sheet.setCellTypeDate(kDateCol, kDateRow, kDateCol, kDateRow, grid::DateYear::TwoDigit, QDate(1990, 1, 1),
                          QDate(2100, 12, 31));
}

QStringList titles(const fpSpread& sheet)
{
    QStringList result;
    for (int row = kFirstTitleRow; row <= sheet.maxRows(); ++row) {
        const QString title = sheet.text(kTitleCol, row);
        if (!title.isEmpty())
            result << title;
    }
    return result;
}

QString proposedFileName(const QString& dateText)
{
    QString joined;
    // "06/12/05" gives "Set For 06_12_05". The 7-character "6/12/05" gives "Set For 6_12_05". Any
    // other length gives an empty string.
    if (dateText.size() == 8)
        joined = dateText.mid(0, 2) + '_' + dateText.mid(3, 2) + '_' + dateText.mid(6, 2);
    else if (dateText.size() == 7)
        joined = dateText.mid(0, 1) + '_' + dateText.mid(2, 2) + '_' + dateText.mid(5, 2);
    else
        return QString();
    return QStringLiteral("Set For ") + joined;
}

}  // namespace SetSheet
