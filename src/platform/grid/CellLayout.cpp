#include "platform/grid/CellLayout.h"

#include <QFontMetricsF>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

// Texts up to this length are drawn whole, as they always were: cheap enough,
// and nothing about their look changes.
constexpr qsizetype kWholeTextChars = 10000;

// No character is narrower than this: the most of them one line can hold
// follows from it. (Zero-width marks are the rare exception, and cost at
// most a few characters at a cut edge far outside the room.)
double narrowestAdvance(const QFontMetricsF& metrics)
{
    return metrics.averageCharWidth() / 4;
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::LineSeparator;
}

// Moves a cut off the second half of a surrogate pair.
qsizetype keepPairs(const QString& text, qsizetype at)
{
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

// At most `chars` characters of one line, those its alignment shows.
QStringView lineShown(QStringView line, qsizetype chars, int flags)
{
    if (line.size() <= chars)
        return line;
    if (flags & Qt::AlignRight)
        return line.right(chars);
    if (flags & Qt::AlignHCenter)
        return line.mid((line.size() - chars) / 2, chars);
    return line.left(chars);
}

// The first lines, each cut to what the room's width can hold.
QString firstLinesShown(const QString& text, qsizetype lines, qsizetype lineChars, int flags)
{
    QString shown;
    qsizetype start = 0;
    for (qsizetype line = 0; line < lines && start <= text.size(); ++line) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text.at(end)))
            ++end;
        if (line > 0)
            shown += QLatin1Char('\n');
        shown += lineShown(QStringView(text).mid(start, end - start), lineChars, flags);
        start = end + 1;
    }
    return shown;
}

}  // namespace

QString visibleText(const QString& text, const QFontMetricsF& metrics, const QSizeF& room, int flags)
{
    const double narrowest = narrowestAdvance(metrics);
    const double lineHeight = metrics.lineSpacing();
    if (narrowest <= 0 || lineHeight <= 0 || room.width() < 0 || room.height() < 0)
        return text;
    // The painter lays out lines from the first until they fill the room's
    // height, and aligns those: whatever the alignment, what shows comes from
    // the first lines. (Lines stand on whole pixels, so a few more.)
    const qsizetype lines = qsizetype(std::ceil(room.height() / lineHeight)) + 2;
    const qsizetype lineChars = qsizetype(std::ceil(room.width() / narrowest)) + 2;
    const qsizetype budget = lines * lineChars;
    if (text.size() <= std::max(budget, kWholeTextChars))
        return text;
    if (!(flags & Qt::TextWordWrap))
        return firstLinesShown(text, lines, lineChars, flags);
    // No wrapped line holds more than a line's worth of characters (but for
    // a single word wider than the room, which shows its start).
    return text.left(keepPairs(text, budget));
}

QString textStart(const QString& text, qsizetype chars)
{
    if (text.size() <= chars)
        return text;
    return text.left(keepPairs(text, chars)) + QChar(0x2026);
}

double advanceWithin(const QString& text, const QFontMetricsF& metrics, double reach)
{
    const double narrowest = narrowestAdvance(metrics);
    if (narrowest > 0 && double(text.size()) * narrowest > reach)
        return reach;
    return metrics.horizontalAdvance(text);
}

OverflowExtent overflowExtent(int col, int maxCols, double cellLeft, double cellRight, double textWidth,
                              double padding, HAlign align, const std::function<bool(int)>& isFree,
                              const std::function<double(int)>& width)
{
    OverflowExtent e{col, col, cellLeft, cellRight};
    double need = textWidth + 2 * padding - (cellRight - cellLeft);
    if (need <= 0)
        return e;
    auto growRight = [&](double amount) {
        while (amount > 0 && e.lastCol < maxCols && isFree(e.lastCol + 1)) {
            ++e.lastCol;
            const double w = width(e.lastCol);
            e.right += w;
            amount -= w;
        }
    };
    auto growLeft = [&](double amount) {
        while (amount > 0 && e.firstCol > 1 && isFree(e.firstCol - 1)) {
            --e.firstCol;
            const double w = width(e.firstCol);
            e.left -= w;
            amount -= w;
        }
    };
    switch (align) {
    case HAlign::Left:
        growRight(need);
        break;
    case HAlign::Right:
        growLeft(need);
        break;
    case HAlign::Center:
        growRight(need / 2);
        growLeft(need / 2);
        break;
    }
    return e;
}

}  // namespace grid
