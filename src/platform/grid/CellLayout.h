#pragma once

#include "platform/grid/GridTypes.h"

#include <QString>

#include <functional>

class QFontMetricsF;
class QSizeF;

namespace grid {

// Where a cell's text is drawn when it may run on into empty neighbours.
// Units are the caller's (pixels on screen, points on paper).
struct OverflowExtent {
    int firstCol = 0;
    int lastCol = 0;
    double left = 0;   // the area the text may use
    double right = 0;
};

// cellLeft/cellRight: the cell's own edges. isFree(c): column c of the row is an
// empty cell that text may enter. width(c): column c's width.
OverflowExtent overflowExtent(int col, int maxCols, double cellLeft, double cellRight, double textWidth,
                              double padding, HAlign align, const std::function<bool(int)>& isFree,
                              const std::function<double(int)>& width);

// The part of `text` that can show when QPainter::drawText lays it out with
// these flags in a room of that size (the units of `metrics`; text beyond the
// room is clipped), on a painter of that layout direction. A huge text, far longer than the room could ever hold,
// keeps only the lines and characters that can show, so that it costs no
// more to draw than a roomful and looks the same; any other text comes back
// whole. A cut never splits a character from its marks, nor a surrogate pair,
// and keeps the text's writing direction. (A centred line far wider than the
// room keeps its middle characters, as near to their place as can be known
// without measuring all of it; so does a run of the other writing direction
// far wider than the room.)
QString visibleText(const QString& text, const QFontMetricsF& metrics, const QSizeF& room, int flags,
                    Qt::LayoutDirection direction);

// A huge text shows its start in a tool tip, in a list and in an editor.
constexpr qsizetype kShownStartChars = 2000;

// At most the first `chars` characters of `text`, with an ellipsis when it is
// longer; never half of a surrogate pair.
QString textStart(const QString& text, qsizetype chars);

// The text's width on one line, measured on no more of it than could stand
// in `reach`: a text surely wider than that reports `reach`.
double advanceWithin(const QString& text, const QFontMetricsF& metrics, double reach);

}  // namespace grid
