/*
 * Prints one sheet of the grid, either to the default printer or, when an environment variable
 * names a folder, to a numbered PDF file in that folder. sendToPrinter sets up a QPrinter with a
 * full page and zero margins, scales the painter so one unit is a point, has paginate split the
 * sheet into pages and calls renderPage for each. renderPage draws in passes whose order matters,
 * because later passes lie over earlier ones: header and footer in the margins, then, under the
 * layout's scale, row and column headers, backgrounds and grid lines, texts, pictures, and last
 * the borders and the outer frame. printSheet turns any failure into a message box and an optional
 * error text.
 */
#include "platform/grid/GridPrinter.h"

#include "platform/grid/CellLayout.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace grid {

namespace {

// Margins in PrintSettings are in twips, 20 to a point: a margin of 1440 is 72 points, one inch.
constexpr double kTwipsPerPoint = 20.0;
constexpr double kPadding = 1.5;  // points between a cell's edge and its text

QFont printFont(const QPainter& painter, const QString& name, double points, bool bold)
{
    // The painter's unit is a point; fonts are sized for the device, so undo its resolution.
    QFont font(name);
    // Without a device it assumes 72 dpi, where the point size stays as given.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    // The painter is scaled so that a unit is a point, so a 10 point font on a 600 dpi device is
    // set to 10 * 72 / 600 = 1.2 and the scale brings it back up. Sizes below 0.5 are raised to
    // 0.5.
    font.setPointSizeF(std::max(0.5, points) * 72.0 / dpi);
    font.setBold(bold);
    return font;
}

QString columnLetters(int col)
{
    QString letters;
    // Bijective base 26, as in the on-screen headers: 1 is A, 26 is Z, 27 is AA.
    for (int n = col; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

Qt::Alignment alignmentOf(const CellFormat& f)
{
    Qt::Alignment a = f.hAlign == HAlign::Center ? Qt::AlignHCenter
                      : f.hAlign == HAlign::Right ? Qt::AlignRight
                                                  : Qt::AlignLeft;
    // Any horizontal value other than Center or Right prints left, and any vertical value other
    // than Top or Bottom prints centred.
    return a | (f.vAlign == VAlign::Top ? Qt::AlignTop : f.vAlign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter);
}

// Draws a cell's text in its area with the painter's font; of a huge text
// only what can show in `room`, the part of the paper it may cover.
void drawCellText(QPainter& painter, const QRectF& area, int flags, const QString& text, const QSizeF& room)
{
    // The metrics use the painter's device, so the widths match what drawText will lay out.
    const QFontMetricsF metrics(painter.font(), painter.device());
    painter.drawText(area, flags, visibleText(text, metrics, room, flags, painter.layoutDirection()));
}

}  // namespace

HeaderText expandHeaderCodes(const QString& codes, int page, int pageCount)
{
    // Text goes to the left part until a code switches it. /l, /c and /r choose the part, /p adds
    // the page number, /pc the page count, /n a newline and // a slash; codes are
    // case-insensitive. On page 2 of 5, "/lPage /p of /pc/rX" gives left "Page 2 of 5" and right
    // "X".
    HeaderText out;
    QString* part = &out.left;
    for (int i = 0; i < codes.size(); ++i) {
        const QChar ch = codes.at(i);
        // A character that is not a slash, or a slash that is the last character, is copied as it
        // is.
        if (ch != QLatin1Char('/') || i + 1 >= codes.size()) {
            part->append(ch);
            continue;
        }
        const QChar code = codes.at(i + 1).toLower();
        if (code == QLatin1Char('l')) {
            part = &out.left;
            ++i;
        } else if (code == QLatin1Char('c')) {
            part = &out.center;
            ++i;
        } else if (code == QLatin1Char('r')) {
            part = &out.right;
            ++i;
        } else if (code == QLatin1Char('p')) {
            // A c after /p turns it into the page count and consumes three characters instead of
            // two.
            if (i + 2 < codes.size() && codes.at(i + 2).toLower() == QLatin1Char('c')) {
                part->append(QString::number(pageCount));
                i += 2;
            } else {
                part->append(QString::number(page));
                ++i;
            }
        } else if (code == QLatin1Char('n')) {
            part->append(QLatin1Char('\n'));
            ++i;
        } else if (code == QLatin1Char('/')) {
            part->append(QLatin1Char('/'));
            ++i;
        } else {
            // For an unknown code only the slash is copied here; the character after it is copied
            // on the next pass.
            part->append(ch);
        }
    }
    return out;
}

QSizeF paperSize(const PrintSettings& settings)
{
    // Always Letter in points, turned for orientation 2; any other orientation value keeps
    // portrait.
    QSizeF size = QPageSize(QPageSize::Letter).size(QPageSize::Point);
    if (settings.orientation == 2)
        size.transpose();
    return size;
}

void renderPage(QPainter& painter, const Sheet& sheet, const PrintSettings& s, bool overflow,
                const PrintLayout& layout, int pageIndex, const QSizeF& paper)
{
    // A page index outside the layout draws nothing.
    if (pageIndex < 0 || pageIndex >= int(layout.pages.size()))
        return;
    const PrintPage& pg = layout.pages[size_t(pageIndex)];
    const double left = s.marginLeft / kTwipsPerPoint;
    const double top = s.marginTop / kTwipsPerPoint;

    // Header and footer stand in the top and bottom margins, outside the scaling.
    painter.save();
    painter.setPen(Qt::black);
    // Both bands use 9 point Arial in black; the save and restore around them let the cell passes
    // start from the painter's previous pen and font.
    painter.setFont(printFont(painter, QStringLiteral("Arial"), 9, false));
    const int pageCount = int(layout.pages.size());
    auto drawHeaderText = [&](const QString& codes, double y0, double y1) {
        if (codes.isEmpty())
            return;
        const HeaderText t = expandHeaderCodes(codes, pageIndex + 1, pageCount);
        // The band runs from the left margin to the right margin, and the three parts are drawn
        // into the same band with different alignments, so long parts can overlap.
        const QRectF band(left, y0, paper.width() - left - s.marginRight / kTwipsPerPoint, y1 - y0);
        painter.drawText(band, int(Qt::AlignLeft | Qt::AlignVCenter), t.left);
        painter.drawText(band, int(Qt::AlignHCenter | Qt::AlignVCenter), t.center);
        painter.drawText(band, int(Qt::AlignRight | Qt::AlignVCenter), t.right);
    };
    // The header fills the top margin from the paper's edge; the footer fills the bottom margin
    // down to the paper's edge.
    drawHeaderText(s.header, 0, top);
    drawHeaderText(s.footer, paper.height() - s.marginBottom / kTwipsPerPoint, paper.height());
    painter.restore();

    painter.save();
    painter.translate(left, top);
    // From here on, coordinates are sheet points scaled by layout.scale, with the origin at the
    // corner inside the left and top margins.
    painter.scale(layout.scale, layout.scale);

    // Header sizes come from column 0 and row 0 of the sheet, and only when those headers print.
    const double headerW = s.rowHeaders ? printColWidth(sheet, 0) : 0.0;
    const double headerH = s.colHeaders ? printRowHeight(sheet, 0) : 0.0;
    std::vector<double> xs;  // left edge of each page column, index c - pg.col1
    double x = headerW;
    for (int c = pg.col1; c <= pg.col2; ++c) {
        xs.push_back(x);
        x += printColWidth(sheet, c);
    }
    // right and bottom close the printed area; the frame at the end uses them.
    const double right = x;
    std::vector<double> ys;
    double y = headerH;
    for (int r = pg.row1; r <= pg.row2; ++r) {
        ys.push_back(y);
        y += printRowHeight(sheet, r);
    }
    const double bottom = y;
    // These index by c - pg.col1 and r - pg.row1, so they take only the columns and rows of this
    // page.
    auto colX = [&](int c) { return xs[size_t(c - pg.col1)]; };
    auto rowY = [&](int r) { return ys[size_t(r - pg.row1)]; };
    auto cellRect = [&](int c, int r) {
        return QRectF(colX(c), rowY(r), printColWidth(sheet, c), printRowHeight(sheet, r));
    };
    // A span prints as one rectangle, cut to the page; its other cells print nothing.
    auto spanRect = [&](const Span& sp, QRectF* rect) {
        // A span reaching past the page is cut to it: a span from column 3 over 4 columns, on a
        // page ending at column 5, covers 3..5 here. The returned first page cell of the span is
        // where it is drawn; the span's other cells are skipped.
        const int c1 = std::max(sp.col, pg.col1), r1 = std::max(sp.row, pg.row1);
        const int c2 = std::min(sp.col + sp.cols - 1, pg.col2), r2 = std::min(sp.row + sp.rows - 1, pg.row2);
        *rect = cellRect(c1, r1).united(cellRect(c2, r2));
        return std::make_pair(c1, r1);
    };

    const QPen gridPen(QColor(160, 160, 160), 0.5);
    const QColor shade(224, 224, 224);
    // Header texts are not clipped: a long one may run across the paper's width either way.
    const double headerRoomWidth = 2 * paper.width() / layout.scale;

    // Headers.
    if (s.colHeaders) {
        for (int c = pg.col1; c <= pg.col2; ++c) {
            const QRectF rect(colX(c), 0, printColWidth(sheet, c), headerH);
            // A column of no width prints no header.
            if (rect.width() <= 0)
                continue;
            if (s.shadows)
                painter.fillRect(rect, shade);
            painter.setPen(gridPen);
            painter.drawRect(rect);
            const CellFormat& f = sheet.look(c, 0);
            painter.setFont(printFont(painter, f.fontName, f.fontSize, f.bold));
            painter.setPen(Qt::black);
            const QString t = sheet.text(c, 0);
            drawCellText(painter, rect, int(Qt::AlignCenter), t.isEmpty() ? columnLetters(c) : t,
                         QSizeF(headerRoomWidth, rect.height()));
        }
    }
    if (s.rowHeaders) {
        for (int r = pg.row1; r <= pg.row2; ++r) {
            const QRectF rect(0, rowY(r), headerW, printRowHeight(sheet, r));
            if (rect.height() <= 0)
                continue;
            if (s.shadows)
                painter.fillRect(rect, shade);
            painter.setPen(gridPen);
            painter.drawRect(rect);
            const CellFormat& f = sheet.look(0, r);
            painter.setFont(printFont(painter, f.fontName, f.fontSize, f.bold));
            painter.setPen(Qt::black);
            const QString t = sheet.text(0, r);
            drawCellText(painter, rect, int(Qt::AlignCenter), t.isEmpty() ? QString::number(r) : t,
                         QSizeF(headerRoomWidth, rect.height()));
        }
    }

    // Backgrounds and grid lines.
    for (int r = pg.row1; r <= pg.row2; ++r) {
        for (int c = pg.col1; c <= pg.col2; ++c) {
            QRectF rect = cellRect(c, r);
            int anchorC = c, anchorR = r;
            if (const std::optional<Span> sp = sheet.spanAt(c, r)) {
                const auto first = spanRect(*sp, &rect);
                if (first != std::make_pair(c, r))
                    continue;
                anchorC = sp->col;
                anchorR = sp->row;
            }
            if (rect.width() <= 0 || rect.height() <= 0)
                continue;
            const CellFormat& f = sheet.look(anchorC, anchorR);
            // With colour off no backgrounds print; a white background is skipped whatever its
            // alpha byte, as the paper is already white.
            if (s.color && (f.backColor & 0xffffff) != 0xffffff)
                painter.fillRect(rect, QColor::fromRgb(f.backColor));
            if (s.gridLines) {
                painter.setPen(gridPen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
        }
    }

    // Texts, running on into empty neighbours when the grid allows it.
    for (int r = pg.row1; r <= pg.row2; ++r) {
        // A row of no height prints no texts.
        if (printRowHeight(sheet, r) <= 0)
            continue;
        for (int c = pg.col1; c <= pg.col2; ++c) {
            const std::optional<Span> sp = sheet.spanAt(c, r);
            QRectF rect = cellRect(c, r);
            int anchorC = c, anchorR = r;
            if (sp) {
                const auto first = spanRect(*sp, &rect);
                if (first != std::make_pair(c, r))
                    continue;
                anchorC = sp->col;
                anchorR = sp->row;
            }
            const QString text = sheet.text(anchorC, anchorR);
            if (text.isEmpty() || rect.width() <= 0)
                continue;
            const CellFormat& f = sheet.look(anchorC, anchorR);
            if (f.type == CellType::Picture)
                continue;  // drawn below, text or not
            const QFont font = printFont(painter, f.fontName, f.fontSize, f.bold);
            painter.setFont(font);
            painter.setPen(s.color ? QColor::fromRgb(f.foreColor) : QColor(Qt::black));
            QRectF area = rect.adjusted(kPadding, 0, -kPadding, 0);
            int flags = int(alignmentOf(f));
            // Wrapped text stays in its cell; only unwrapped text outside any span may run into
            // neighbours.
            if (f.wordWrap) {
                flags |= Qt::TextWordWrap;
            } else if (overflow && !sp) {
                // Wider than twice the page's columns, a text takes every free neighbour on either side whatever its width.
                const double reach = 2 * (right - headerW + rect.width()) + 4 * kPadding;
                // advanceWithin measures the text no further than reach, so a huge text need not
                // be laid out whole to find its width.
                const double width = advanceWithin(text, QFontMetricsF(font, painter.device()), reach);
                // The two callbacks tell overflowExtent which neighbours may be taken (on this
                // page, empty and outside any span) and how wide each one prints; its result gives
                // the left and right edges the text may use.
                const OverflowExtent e = overflowExtent(
                    c, pg.col2, rect.left(), rect.right(), width, kPadding, f.hAlign,
                    [&](int n) { return n >= pg.col1 && sheet.isEmpty(n, r) && !sheet.spanAt(n, r); },
                    [&](int n) { return printColWidth(sheet, n); });
                area = QRectF(e.left + kPadding, rect.top(), e.right - e.left - 2 * kPadding, rect.height());
                // Centred text is placed on the cell's own centre with its width plus one, then
                // cut to the free extent, so it spreads evenly both ways: a 100 point text in a
                // cell centred at 60 starts at 9.5..110.5 before the cut.
                if (f.hAlign == HAlign::Center) {
                    const double w = width + 1;
                    area = QRectF(rect.center().x() - w / 2, rect.top(), w, rect.height())
                               .intersected(QRectF(e.left, rect.top(), e.right - e.left, rect.height()));
                }
            }
            // The clip gives the padding back, so text may reach the edge of its area but not past
            // it; the clip's size is also the room drawCellText trims the text to.
            const QRectF clip = area.adjusted(-kPadding, 0, kPadding, 0);
            painter.save();
            painter.setClipRect(clip);
            drawCellText(painter, area, flags, text, clip.size());
            painter.restore();
        }
    }

    // Pictures, fitted into their cells.
    for (int r = pg.row1; r <= pg.row2; ++r)
        for (int c = pg.col1; c <= pg.col2; ++c) {
            const CellFormat& f = sheet.look(c, r);
            // No cell inside a span prints a picture; every other picture is loaded from its file
            // each time it falls on a page.
            if (f.type != CellType::Picture || f.picture.isEmpty() || sheet.spanAt(c, r))
                continue;
            const QImage image(f.picture);
            const QRectF rect = cellRect(c, r);
            if (image.isNull() || rect.width() <= 0 || rect.height() <= 0)
                continue;
            QSizeF size = image.size();
            // Scaled to fit one point inside each edge, keeping its proportions, then centred in
            // the cell.
            size.scale(rect.size() - QSizeF(2, 2), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
        }

    // Cell borders, then the frame around the printout. A span draws its
    // anchor's edges around the whole span, as on screen; the cells it covers
    // draw none of their own.
    painter.setPen(QPen(Qt::black, 0.75));
    painter.setBrush(Qt::NoBrush);
    for (int r = pg.row1; r <= pg.row2; ++r)
        for (int c = pg.col1; c <= pg.col2; ++c) {
            QRectF rect = cellRect(c, r);
            int anchorC = c, anchorR = r;
            if (const std::optional<Span> sp = sheet.spanAt(c, r)) {
                // As in the background pass, only the span's first cell on the page draws, using
                // the anchor's borders around the span's cut rectangle.
                if (spanRect(*sp, &rect) != std::make_pair(c, r))
                    continue;
                anchorC = sp->col;
                anchorR = sp->row;
            }
            const CellFormat& f = sheet.look(anchorC, anchorR);
            if (!f.borders)
                continue;
            if (f.borders & BorderLeft)
                painter.drawLine(rect.topLeft(), rect.bottomLeft());
            if (f.borders & BorderTop)
                painter.drawLine(rect.topLeft(), rect.topRight());
            if (f.borders & BorderRight)
                painter.drawLine(rect.topRight(), rect.bottomRight());
            if (f.borders & BorderBottom)
                painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        }
    // The frame encloses the headers and cells, from the origin to right and bottom.
    if (s.border)
        painter.drawRect(QRectF(0, 0, right, bottom));
    painter.restore();
}

QString nextPdfPath(const QString& folder, const QString& jobName)
{
    // Finds the highest four-digit prefix among the PDFs already in the folder and uses one more:
    // with 0001-a.pdf and 0007-b.pdf there, the next file starts with 0008.
    static const QRegularExpression numbered(QStringLiteral("^(\\d{4})-"));
    int last = 0;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = numbered.match(name);
        if (m.hasMatch())
            last = std::max(last, m.captured(1).toInt());
    }
    QString job = jobName.trimmed();
    if (job.isEmpty())
        job = QStringLiteral("grid");
    // Path separators, the colon, wildcard and quote characters, angle brackets, the bar and
    // control characters become underscores, so the job name stays a single file name.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    job.replace(unsafe, QStringLiteral("_"));
    // The number is zero-padded to four digits; past 9999 it grows wider rather than being cut.
    return QDir(folder).filePath(QStringLiteral("%1-%2.pdf").arg(last + 1, 4, 10, QLatin1Char('0')).arg(job));
}

namespace {

// Sends the sheet to the printer; the reason when the print did not happen.
std::optional<QString> sendToPrinter(const GridModel& grid, int sheetIndex)
{
    // An index outside 1..sheetCount is reported here rather than clamped as sheetData would do.
    if (sheetIndex < 1 || sheetIndex > grid.sheetCount())
        return QStringLiteral("the grid has no sheet %1").arg(sheetIndex);
    const Sheet& sheet = grid.sheetData(sheetIndex);
    const PrintSettings& s = grid.printSettings();
    // A non-empty folder named by this environment variable sends the print to a PDF file in it
    // instead of to a printer.
    const QString folder = qEnvironmentVariable("QUIREVALE_PRINT_TO");

    std::unique_ptr<QPrinter> printer;
    QString output;  // what the user would look at: the printer or the file
    if (!folder.isEmpty()) {
        if (!QDir().mkpath(folder))
            return QStringLiteral("the folder for printouts, %1, cannot be made").arg(QDir::toNativeSeparators(folder));
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(nextPdfPath(folder, s.jobName));
        // PDF output is always Letter; printer output keeps the printer's own page size.
        printer->setPageSize(QPageSize(QPageSize::Letter));
        output = QStringLiteral("the file %1").arg(QDir::toNativeSeparators(printer->outputFileName()));
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return QStringLiteral("no printer is set up on this computer");
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        output = QStringLiteral("the printer %1").arg(info.printerName());
    }
    printer->setDocName(s.jobName.isEmpty() ? QStringLiteral("grid") : s.jobName);
    // A full page with zero margins puts the painter's origin at the paper's corner, so renderPage
    // places the margins itself.
    printer->setFullPage(true);
    // Orientation 1 is portrait and 2 landscape; any other value leaves the printer's setting.
    if (s.orientation == 1 || s.orientation == 2)
        printer->setPageOrientation(s.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);

    const QSizeF paper = printer->pageLayout().fullRectPoints().size();
    const PrintLayout layout = paginate(sheet, s, paper);
    // A sheet with nothing to paginate prints nothing and counts as success.
    if (layout.pages.empty())
        return std::nullopt;

    const bool toFile = !folder.isEmpty();
    QPainter painter;
    if (!painter.begin(printer.get()))
        return toFile ? output + QStringLiteral(" cannot be written") : output + QStringLiteral(" did not take the job");
    const QString cutShort = toFile ? output + QStringLiteral(" could not be written in full")
                                    : output + QStringLiteral(" did not take the whole job");
    // Device pixels per point: at 1200 dpi the painter scales by 1200 / 72, about 16.7, so
    // renderPage can work in points.
    const double unit = printer->resolution() / 72.0;
    painter.scale(unit, unit);
    for (int i = 0; i < int(layout.pages.size()); ++i) {
        // newPage is called before each page after the first; a refusal ends the painter and
        // reports a partial job.
        if (i > 0 && !printer->newPage()) {
            painter.end();
            return cutShort;
        }
        renderPage(painter, sheet, s, grid.allowCellOverflow(), layout, i, paper);
    }
    // end() tells whether the whole job went out.
    if (!painter.end())
        return cutShort;
    return std::nullopt;
}

}  // namespace

bool printSheet(const GridModel& grid, int sheetIndex, QString* error)
{
    const std::optional<QString> failure = sendToPrinter(grid, sheetIndex);
    if (!failure)
        return true;
    // Failure texts start in lower case and have no full stop, so they fit into the sentence of
    // the message box.
    if (error)
        *error = *failure;
    // Callers go on as if it printed, so the user hears of it here, once.
    MsgBox(QStringLiteral("The print did not happen: %1.").arg(*failure), vbExclamation);
    return false;
}

}  // namespace grid
