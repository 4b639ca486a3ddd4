#include "platform/grid/CellLayout.h"

#include <QFontMetricsF>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

// Texts up to this length are drawn whole: cheap enough, so only longer texts
// pay for working out the part that shows.
constexpr qsizetype kWholeTextChars = 10000;

// No character that takes room of its own is narrower than this: the most of
// them one line can hold follows from it.
double narrowestAdvance(const QFontMetricsF& metrics)
{
    return metrics.averageCharWidth() / 4;
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::LineSeparator;
}

// Marks set on the character before them, format controls and the second
// half of a surrogate pair take no room of their own: a cut counts the
// characters that do, and never leaves a mark or half a pair behind.
bool takesRoom(QChar c)
{
    if (c.isLowSurrogate())
        return false;
    const QChar::Category category = c.category();
    return category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing && category != QChar::Other_Format;
}

// Text that is well-formed sets no more than 30 marks on one character;
// beyond this many units per character a cut stops looking.
constexpr qsizetype kMostUnitsPerChar = 32;

// Where `count` characters that take room, from `from` on, end (with the marks on the last).
qsizetype afterChars(QStringView text, qsizetype from, qsizetype count)
{
    const qsizetype limit = from + std::min(text.size() - from, count * kMostUnitsPerChar);
    qsizetype at = from;
    for (qsizetype seen = 0; at < limit; ++at)
        if (takesRoom(text[at]) && seen++ == count)
            break;
    return at < text.size() && text[at].isLowSurrogate() ? at + 1 : at;
}

// Where `count` characters that take room, up to `to`, begin.
qsizetype beforeChars(QStringView text, qsizetype to, qsizetype count)
{
    const qsizetype limit = to - std::min(to, count * kMostUnitsPerChar);
    qsizetype at = to;
    for (qsizetype seen = 0; at > limit && seen < count;)
        if (takesRoom(text[--at]))
            ++seen;
    return at > 0 && text[at].isLowSurrogate() ? at - 1 : at;
}

bool strongIn(QChar c, bool rightToLeft)
{
    const QChar::Direction d = c.direction();
    return rightToLeft ? d == QChar::DirR || d == QChar::DirAL : d == QChar::DirL;
}

// A run of the other writing direction shows its characters in reverse: cut
// inside it, it would show others at the cut's side. A cut moves out of such
// a run (and the neutral characters about it), by at most `most` characters.
// Blanks, digits and punctuation alone are no such run: a cut among them stays
// where it is, so that a line of one direction keeps the part it was cut to.
qsizetype endOutOfRun(QStringView text, qsizetype end, bool rightToLeft, qsizetype most)
{
    const qsizetype limit = std::min(text.size(), end + most);
    qsizetype at = end;
    bool inRun = false;
    for (; at < limit && !strongIn(text[at], rightToLeft); ++at)
        inRun = inRun || strongIn(text[at], !rightToLeft);
    return inRun && (at < limit || at == text.size()) ? at : end;
}

qsizetype startOutOfRun(QStringView text, qsizetype start, bool rightToLeft, qsizetype most)
{
    const qsizetype limit = std::max(qsizetype(0), start - most);
    qsizetype at = start;
    bool inRun = false;
    for (; at > limit && !strongIn(text[at - 1], rightToLeft); --at)
        inRun = inRun || strongIn(text[at - 1], !rightToLeft);
    if (inRun && (at > limit || at == 0)) {
        while (at > 0 && !takesRoom(text[at]))
            --at;  // onto the character the marks passed belong to
        return at;
    }
    return start;
}

// At most `chars` characters of one line, those its alignment shows. A line
// starts at the side its writing direction starts from: aligned to the other
// side, its end shows.
QStringView lineShown(QStringView line, qsizetype chars, int flags, bool rightToLeft)
{
    if (line.size() <= chars)
        return line;
    qsizetype start = 0;
    qsizetype end = line.size();
    const bool centred = flags & Qt::AlignHCenter;
    if (!centred && bool(flags & Qt::AlignRight) != rightToLeft) {
        start = startOutOfRun(line, beforeChars(line, end, chars), rightToLeft, chars);
    } else if (centred) {
        start = beforeChars(line, line.size() / 2, (chars + 1) / 2);
        end = afterChars(line, start, chars);
        start = startOutOfRun(line, start, rightToLeft, chars);
        end = endOutOfRun(line, end, rightToLeft, chars);
    } else {
        end = endOutOfRun(line, afterChars(line, 0, chars), rightToLeft, chars);
    }
    return line.mid(start, end - start);
}

// The first lines, each cut to what the room's width can hold.
QString firstLinesShown(const QString& text, qsizetype lines, qsizetype lineChars, int flags, bool rightToLeft)
{
    QString shown;
    qsizetype start = 0;
    for (qsizetype line = 0; line < lines && start <= text.size(); ++line) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text.at(end)))
            ++end;
        if (line > 0)
            shown += QLatin1Char('\n');
        shown += lineShown(QStringView(text).mid(start, end - start), lineChars, flags, rightToLeft);
        start = end + 1;
    }
    return shown;
}

}  // namespace

QString visibleText(const QString& text, const QFontMetricsF& metrics, const QSizeF& room, int flags,
                    Qt::LayoutDirection direction)
{
    if (text.size() <= kWholeTextChars)
        return text;
    const double narrowest = narrowestAdvance(metrics);
    const double lineHeight = metrics.lineSpacing();
    if (narrowest <= 0 || lineHeight <= 0)
        return text;
    // The painter lays out lines from the first until they fill the room's
    // height, and aligns those: whatever the alignment, what shows comes from
    // the first lines. (Lines stand on whole pixels, so a few more; a room of
    // no size still shows what stands at its edge.)
    const qsizetype lines = qsizetype(std::ceil(std::max(0.0, room.height()) / lineHeight)) + 2;
    const qsizetype lineChars = qsizetype(std::ceil(std::max(0.0, room.width()) / narrowest)) + 2;
    const qsizetype budget = lines * lineChars;
    if (text.size() <= std::max(budget, kWholeTextChars))
        return text;
    // A painter of no set direction takes it from the text's first letter:
    // the part shown keeps the whole text's. One that has a direction sets
    // the text's, and puts what is aligned left on the right when it is
    // right to left (as QPainter::drawText does).
    const bool autoDirection = direction == Qt::LayoutDirectionAuto;
    const bool rightToLeft = autoDirection ? text.isRightToLeft() : direction == Qt::RightToLeft;
    if (direction == Qt::RightToLeft && !(flags & (Qt::AlignAbsolute | Qt::AlignHCenter)))
        flags = (flags & ~int(Qt::AlignLeft | Qt::AlignRight)) | (flags & Qt::AlignRight ? Qt::AlignLeft : Qt::AlignRight);
    // No wrapped line holds more than a line's worth of characters (but for
    // a single word wider than the room, which shows its start).
    QString shown = flags & Qt::TextWordWrap ? text.left(afterChars(text, 0, budget))
                                             : firstLinesShown(text, lines, lineChars, flags, rightToLeft);
    if (autoDirection && shown.isRightToLeft() != rightToLeft)
        shown.prepend(rightToLeft ? QChar(0x200F) : QChar(0x200E));
    return shown;
}

QString textStart(const QString& text, qsizetype chars)
{
    if (text.size() <= chars)
        return text;
    return text.left(afterChars(text, 0, chars)) + QChar(0x2026);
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
