// Dialog units to pixels. Base units are fixed at those of 8-point MS Sans Serif on a 96-dpi
// screen, 6 by 13 pixels, so that layouts come out the same whatever font a display draws.
#pragma once

#include "windows.h"

namespace plat {

constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

// Rounded as Windows rounds them, half away from zero: 5 horizontal units are 8 pixels.
inline int DialogUnitsToPixelsX(int units)
{
    return MulDiv(units, kBaseUnitX, 4);
}
inline int DialogUnitsToPixelsY(int units)
{
    return MulDiv(units, kBaseUnitY, 8);
}

inline RECT DialogRectToPixels(int x, int y, int cx, int cy)
{
    int left = DialogUnitsToPixelsX(x), top = DialogUnitsToPixelsY(y);
    return RECT{left, top, left + DialogUnitsToPixelsX(cx), top + DialogUnitsToPixelsY(cy)};
}

// The frame that Windows draws round a top-level window's client area.
struct FrameMetrics {
    int border;   // each side
    int caption;  // height of the title bar, below the top border
};
FrameMetrics FrameOf(DWORD style);

}  // namespace plat
