/*
 * Draws the month chart in pixels from geometry kept in window twips. bars_ holds each month's bar
 * as a twips rectangle, set by clearBars and showPlays. paintEvent converts the bars, the fixed
 * picture, the guides, the numbers and the month labels through Twips::toPixels, shifted by the
 * picture's left edge. The widget ignores the mouse, so clicks reach what lies beneath it.
 */
#include "sets/MonthChart.h"

#include "platform/ui/Twips.h"

#include <QPainter>

#include <cmath>

namespace {

// Month labels, one per labelColumn.
const std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar",  "Apr", "May", "June",
                                             "July", "Aug", "Sept", "Oct", "Nov", "Dec"};

}  // namespace

MonthChart::MonthChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MonthChart"));
    // From the window's top, so that bars taller than the picture still show.
    setGeometry(Twips::toRect(kPictureLeft, 0, kPictureWidth, kPictureTop + kPictureHeight));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The bars start empty at kLoadedTop, as they stand after a load.
    clearBars(kLoadedTop);
}

QRect MonthChart::barFor(int index, int plays)
{
    // Three plays give 675 twips, so the bar runs from 2390 down to the base line at 3065. Twelve
    // plays (2700) reach 365, above the picture top at 435.
    const int height = kPlayHeight * plays;
    return QRect(kBarLefts[size_t(index)], kBaseLine - height, kBarWidth, height);
}

QRect MonthChart::labelColumn(int index)
{
    // The bars stand closer together than twelve columns of the whole picture
    // would, so the columns take the bars' mean spacing, the first and last
    // centred on their bars.
    const double pitch = double(kBarLefts.back() - kBarLefts.front()) / 11;
    // For example, pitch is (8430 - 390) / 11 ≈ 730.9 and start is 390 + 330 - 365.45 = 354.55, so
    // column 0 spans 355 to 1085. Its height is 435 + 3045 - 3065 = 415.
    const double start = kBarLefts.front() + kBarWidth / 2.0 - pitch / 2;
    // Both edges are rounded from the same running sum, so neighbouring columns touch with no gap
    // or overlap.
    const int left = int(std::lround(start + index * pitch));
    const int right = int(std::lround(start + (index + 1) * pitch));
    return QRect(left, kBaseLine, right - left, kPictureTop + kPictureHeight - kBaseLine);
}

void MonthChart::clearBars(int top)
{
    // A height of 0 is what paintEvent skips.
    for (size_t i = 0; i < bars_.size(); ++i)
        bars_[i] = QRect(kBarLefts[i], top, kBarWidth, 0);
    update();
}

void MonthChart::showPlays(const std::array<int, 12>& plays)
{
    // A count of zero or less leaves the earlier bar. Calling clearBars first is what empties the
    // months without plays.
    for (size_t i = 0; i < bars_.size(); ++i)
        if (plays[i] > 0)
            bars_[i] = barFor(int(i), plays[i]);
    update();
}

void MonthChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Window twips to this widget's pixels.
    const auto x = [](int twips) { return Twips::toPixels(twips - kPictureLeft); };
    const auto y = [](int twips) { return Twips::toPixels(twips); };

    // One pixel less than its extent, so drawRect's outline stays inside the widget.
    const QRect picture(0, y(kPictureTop), width() - 1, y(kPictureHeight) - 1);
    painter.fillRect(picture, Qt::white);
    painter.setPen(QPen(Qt::darkGray));
    painter.drawRect(picture);

    const int right = x(kPictureLeft + kPictureWidth) - 1;
    const int numbersLeft = x(kBarLefts.back() + kBarWidth) + 4;
    QPen guide(Qt::gray, 1, Qt::DotLine);
    for (int n = 1; n <= 12; ++n) {
        // Guide n stands n plays above the base line; guide 1 is at (3065 - 225) / 15 = 189
        // pixels.
        const int at = y(kBaseLine - n * kPlayHeight);
        painter.setPen(guide);
        painter.drawLine(x(kBarLefts.front()) - 4, at, numbersLeft - 4, at);
        painter.setPen(Qt::black);
        // Numbers sit right of the last bar, in a 16-pixel-high cell centred on their guide.
        painter.drawText(QRect(numbersLeft, at - 8, right - numbersLeft, 16), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(n));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(1, y(kBaseLine), right - 1, y(kBaseLine));

    for (int m = 0; m < 12; ++m) {
        const QRect column = labelColumn(m);
        // Label cells are inset 2 pixels at top and bottom.
        const QRect cell(x(column.left()), y(column.top()) + 2, Twips::toPixels(column.width()),
                         Twips::toPixels(column.height()) - 4);
        painter.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter, QString::fromLatin1(kMonths[size_t(m)]));
    }

    painter.setPen(QPen(QColor(0x1f, 0x3a, 0x93)));
    painter.setBrush(QColor(0x4a, 0x78, 0xd0));
    for (const QRect& bar : bars_)
        if (bar.height() > 0)
            painter.drawRect(QRect(x(bar.left()), y(bar.top()), Twips::toPixels(bar.width()),
                                   Twips::toPixels(bar.height())));
}
