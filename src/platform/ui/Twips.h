#pragma once

// Window geometry is given in twips; the screen works in pixels.
namespace Twips {
constexpr int perPixel = 15;
constexpr int toPixels(int twips) { return twips / perPixel; }
}  // namespace Twips
