/*
 * Builds an HTML 4.01 page holding one table for a rectangle of a sheet, and writes it to a file.
 * page() walks the normalised range row by row, skipping hidden rows and columns. It gives each
 * visible cell one TD whose attributes and inline style come from the cell's look(). The helpers
 * in the anonymous namespace keep cell texts, font names and colours from breaking the markup, and
 * write() hands page()'s bytes to AtomicFile.
 */
#include "platform/grid/HtmlExport.h"

#include "platform/core/AtomicFile.h"

#include <cmath>

namespace grid::HtmlExport {

namespace {

// Escapes the HTML first and only then turns line breaks into <BR>, so the inserted tags are not
// escaped themselves. CR LF is replaced before a lone CR or LF, so "a\r\nb" gives "a<BR>b" with
// one break, not two.
QString escaped(const QString& text)
{
    QString out = text.toHtmlEscaped();
    // A line break inside a cell must not end a line of the file.
    out.replace(QLatin1String("\r\n"), QLatin1String("<BR>"));
    out.replace(QLatin1Char('\r'), QLatin1String("<BR>"));
    out.replace(QLatin1Char('\n'), QLatin1String("<BR>"));
    return out;
}

// A text inside a quoted CSS string: a quote or backslash in a font name
// would end the string early and let the rest run on as style.
QString cssString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Each quote or backslash gets a backslash before it, so My'Font becomes My\'Font. Characters
    // below 0x20 become spaces, so nothing in the name can end the CSS string or the line.
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\'') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c.unicode() < 0x20 ? QChar(QLatin1Char(' ')) : c;
    }
    return out;
}

// Drops the alpha byte and pads to six upper-case hex digits: 0xFF0A0B0C gives "#0A0B0C".
QString hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0')).toUpper();
}

// The one place where sizes in points become the numbers written in the WIDTH and HEIGHT
// attributes.
int pixels(double points)
{
    return pointsToPixels(points);
}

}  // namespace

QByteArray page(const Sheet& sheet, int col, int row, int col2, int row2)
{
    const CellRange rg = sheet.normalise(col, row, col2, row2);
    QStringList lines;
    lines << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">")
          << QStringLiteral("<HTML>")
          << QStringLiteral("<HEAD>")
          << QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">")
          << QStringLiteral("<TITLE></TITLE>")
          << QStringLiteral("</HEAD>")
          << QStringLiteral("<BODY>");
    // The table's WIDTH is the sum of the same per-column pixel values written in each COL below,
    // so the two agree.
    int tableWidth = 0;
    for (int c = rg.col1; c <= rg.col2; ++c)
        if (!sheet.colHidden(c))
            tableWidth += pixels(charsToPoints(sheet.colWidth(c)));
    lines << QStringLiteral("<TABLE CELLSPACING=0 CELLPADDING=0 BORDER=0 WIDTH=%1 STYLE=\"border-collapse:collapse\">")
                 .arg(tableWidth);
    for (int c = rg.col1; c <= rg.col2; ++c)
        if (!sheet.colHidden(c))
            lines << QStringLiteral("<COL WIDTH=%1>").arg(pixels(charsToPoints(sheet.colWidth(c))));

    for (int r = rg.row1; r <= rg.row2; ++r) {
        if (sheet.rowHidden(r))
            continue;
        QString line = QStringLiteral("<TR HEIGHT=%1>").arg(pixels(sheet.rowHeight(r)));
        for (int c = rg.col1; c <= rg.col2; ++c) {
            if (sheet.colHidden(c))
                continue;
            // A cell outside any span keeps COLSPAN and ROWSPAN at 1, and neither is written.
            int colspan = 1;
            int rowspan = 1;
            if (const std::optional<Span> sp = sheet.spanAt(c, r)) {
                // The first visible cell of a span inside the range carries it.
                const int firstCol = std::max(sp->col, rg.col1);
                const int firstRow = std::max(sp->row, rg.row1);
                if (c != firstCol || r != firstRow)
                    continue;
                // Spans are cut to the range and count only visible columns and rows. For example,
                // take a span over columns 3 to 6, a range starting at column 4 and column 5
                // hidden: the span starts at 4 and gets COLSPAN 2 (columns 4 and 6).
                colspan = 0;
                for (int x = firstCol; x <= std::min(sp->col + sp->cols - 1, rg.col2); ++x)
                    colspan += sheet.colHidden(x) ? 0 : 1;
                rowspan = 0;
                for (int y = firstRow; y <= std::min(sp->row + sp->rows - 1, rg.row2); ++y)
                    rowspan += sheet.rowHidden(y) ? 0 : 1;
                // When every covered column or row is hidden the count would be 0; it is kept at
                // 1.
                colspan = std::max(colspan, 1);
                rowspan = std::max(rowspan, 1);
            }
            const CellFormat& f = sheet.look(c, r);
            QString td = QStringLiteral("<TD");
            if (colspan > 1)
                td += QStringLiteral(" COLSPAN=%1").arg(colspan);
            if (rowspan > 1)
                td += QStringLiteral(" ROWSPAN=%1").arg(rowspan);
            if (f.hAlign == HAlign::Center)
                td += QStringLiteral(" ALIGN=CENTER");
            else if (f.hAlign == HAlign::Right)
                td += QStringLiteral(" ALIGN=RIGHT");
            // BGCOLOR is written for every cell, whatever its colour.
            td += QStringLiteral(" BGCOLOR=\"%1\"").arg(hex(f.backColor));
            QString style = QStringLiteral("font-family:'%1';font-size:%2pt")
                                .arg(cssString(f.fontName), QString::number(f.fontSize));
            if (f.bold)
                style += QStringLiteral(";font-weight:bold");
            // A fore colour whose RGB part is black writes no color property, so the text is left
            // in the page's default colour.
            if ((f.foreColor & 0xffffff) != 0)
                style += QStringLiteral(";color:%1").arg(hex(f.foreColor));
            if (!f.wordWrap)
                style += QStringLiteral(";white-space:nowrap");
            if (f.borders) {
                if (f.borders & BorderLeft)
                    style += QStringLiteral(";border-left:1px solid black");
                if (f.borders & BorderTop)
                    style += QStringLiteral(";border-top:1px solid black");
                if (f.borders & BorderRight)
                    style += QStringLiteral(";border-right:1px solid black");
                if (f.borders & BorderBottom)
                    style += QStringLiteral(";border-bottom:1px solid black");
            }
            // The whole style is HTML-escaped, so the double quote in a font name (already \" from
            // cssString) becomes &quot; and cannot close the STYLE attribute.
            td += QStringLiteral(" STYLE=\"%1\">").arg(style.toHtmlEscaped());
            const QString text = sheet.text(c, r);
            // An empty cell gets &nbsp;, so no TD is ever written empty.
            td += text.isEmpty() ? QStringLiteral("&nbsp;") : escaped(text);
            td += QStringLiteral("</TD>");
            line += td;
        }
        line += QStringLiteral("</TR>");
        lines << line;
    }
    lines << QStringLiteral("</TABLE>") << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    // Lines are joined with CR LF and the last line ends with CR LF too. The bytes are UTF-8,
    // matching the META charset above.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool write(const Sheet& sheet, int col, int row, int col2, int row2, const QString& path, QString* error)
{
    return AtomicFile::write(path, page(sheet, col, row, col2, row2), error);
}

}  // namespace grid::HtmlExport
