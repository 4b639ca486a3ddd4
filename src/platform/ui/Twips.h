#pragma once

#include <QRect>

// Window geometry is given in twips; the screen works in pixels.
namespace Twips {
constexpr int perPixel = 15;
constexpr int toPixels(int twips) { return twips / perPixel; }
// A control's place (left, top, width, height) in twips, in pixels.
constexpr QRect toRect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}
}  // namespace Twips
