/*
 * Works out what a sheet's print covers and how it splits into pages. printRange picks the cells
 * from the settings. paginate then measures that range in points through printColWidth and
 * printRowHeight, where hidden rows and columns measure 0, and chooses a scale. Finally it cuts
 * the columns and the rows into chunks that fit the printable area, and makes one page for each
 * pair of chunks.
 */
#include "platform/grid/Paginator.h"

#include <algorithm>

namespace grid {

namespace {

// Margins are kept in twips, 20 to a point.
constexpr double kTwipsPerPoint = 20.0;

}  // namespace

double printColWidth(const Sheet& sheet, int col)
{
    return sheet.colHidden(col) ? 0.0 : charsToPoints(sheet.colWidth(col));
}

double printRowHeight(const Sheet& sheet, int row)
{
    return sheet.rowHidden(row) ? 0.0 : sheet.rowHeight(row);
}

// Example: on paper 595 points wide, left and right margins of 720 twips each leave 595 - 1440 /
// 20 = 523 points. Each side is kept at least 1 point, so paginate never divides by zero.
QSizeF printableSize(const PrintSettings& s, const QSizeF& paper)
{
    return QSizeF(std::max(1.0, paper.width() - (s.marginLeft + s.marginRight) / kTwipsPerPoint),
                  std::max(1.0, paper.height() - (s.marginTop + s.marginBottom) / kTwipsPerPoint));
}

CellRange printRange(const Sheet& sheet, const PrintSettings& s)
{
    CellRange rg = s.rangeType == 1 ? sheet.normalise(s.blockCol1, s.blockRow1, s.blockCol2, s.blockRow2)
                                    : sheet.normalise(-1, -1, -1, -1);
    // Cutting only lowers row2 and col2 (std::min), so the used-range cut never widens the chosen
    // range.
    if (s.useDataMax && !rg.isEmpty()) {
        // A spanned text uses its whole span (a chart's centred title and lyric rows).
        int lastRow = sheet.lastDataRow();
        int lastCol = sheet.lastDataCol();
        for (const Span& sp : sheet.spans())
            if (!sheet.isEmpty(sp.col, sp.row)) {
                lastRow = std::max(lastRow, sp.row + sp.rows - 1);
                lastCol = std::max(lastCol, sp.col + sp.cols - 1);
            }
        // Printed column headings are data too: a titled column with empty cells still prints.
        if (s.colHeaders)
            for (int c = sheet.maxCols(); c > lastCol; --c)
                if (!sheet.isEmpty(c, 0)) {
                    lastCol = c;
                    break;
                }
        rg.row2 = std::min(rg.row2, lastRow);
        rg.col2 = std::min(rg.col2, lastCol);
    }
    return rg;
}

PrintLayout paginate(const Sheet& sheet, const PrintSettings& s, const QSizeF& paper)
{
    PrintLayout layout;
    layout.range = printRange(sheet, s);
    const CellRange& rg = layout.range;
    if (rg.isEmpty())
        return layout;

    const QSizeF avail = printableSize(s, paper);
    const double headerW = s.rowHeaders ? printColWidth(sheet, 0) : 0.0;
    const double headerH = s.colHeaders ? printRowHeight(sheet, 0) : 0.0;
    double totalW = headerW;
    for (int c = rg.col1; c <= rg.col2; ++c)
        totalW += printColWidth(sheet, c);
    double totalH = headerH;
    for (int r = rg.row1; r <= rg.row2; ++r)
        totalH += printRowHeight(sheet, r);

    double scale = 1.0;
    if (s.scalingMethod == 1)
        scale = s.zoomFactor > 0 ? s.zoomFactor : 1.0;
    const bool fitWide = s.smartPrint || s.scalingMethod == 2 || s.scalingMethod == 3;
    // Fitting only ever shrinks: the scale becomes the smaller of the current one and the one that
    // fits. Example: 523 points available, 800 points of columns and one page wide give a scale of
    // 523 / 800 ≈ 0.654.
    if (fitWide && totalW > 0) {
        const int wide = (s.scalingMethod == 2 || s.scalingMethod == 3) ? std::max(1, s.bestFitPagesWide) : 1;
        scale = std::min(scale, avail.width() * wide / totalW);
    }
    if (s.scalingMethod == 2 && s.bestFitPagesTall > 0 && totalH > 0)
        scale = std::min(scale, avail.height() * s.bestFitPagesTall / totalH);
    layout.scale = scale;

    // Column chunks across the page width.
    struct Chunk {
        int first, last;
    };
    std::vector<Chunk> colChunks;
    // Room per page in unscaled points, less the row header repeated on each page. It goes
    // negative when the header alone is wider than the page; each column then gets a chunk of its
    // own.
    const double roomW = avail.width() / scale - headerW;
    int start = rg.col1;
    double used = 0;
    for (int c = rg.col1; c <= rg.col2; ++c) {
        const double w = printColWidth(sheet, c);
        // The c > start test puts at least one column in every chunk, so a column wider than the
        // room still gets a chunk. The 1e-6 keeps a column that fits exactly, up to rounding, on
        // the same page.
        if (c > start && used + w > roomW + 1e-6) {
            colChunks.push_back({start, c - 1});
            start = c;
            used = 0;
        }
        used += w;
    }
    colChunks.push_back({start, rg.col2});

    // Row chunks down the page height, with the forced breaks.
    std::vector<Chunk> rowChunks;
    const double roomH = avail.height() / scale - headerH;
    start = rg.row1;
    used = 0;
    for (int r = rg.row1; r <= rg.row2; ++r) {
        const double h = printRowHeight(sheet, r);
        // A forced break at row r starts a new chunk at r, unless r already starts one.
        if (r > start && (sheet.pageBreak(r) || used + h > roomH + 1e-6)) {
            rowChunks.push_back({start, r - 1});
            start = r;
            used = 0;
        }
        used += h;
    }
    rowChunks.push_back({start, rg.row2});

    // With columns in the outer loop and rows in the inner one, n column chunks and m row chunks
    // give n × m pages.
    for (const Chunk& cc : colChunks)
        for (const Chunk& rc : rowChunks)
            layout.pages.push_back(PrintPage{cc.first, cc.last, rc.first, rc.last});
    return layout;
}

}  // namespace grid
