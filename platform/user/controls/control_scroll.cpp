/*
 * Works out how much of a control's content fits and where its view stands, with the scroll bar's
 * own position as the only state. A control first sets the range with SetViewRange, then turns a
 * scroll code into a position with ScrolledTo and applies it with ScrollViewTo. The displays are
 * told only when something changed.
 */
#include "user/controls/control_scroll.h"

#include "kernel/session.h"
#include "user/window_manager.h"

#include <algorithm>

namespace plat {

ViewSize ControlViewSize(const Window& window, bool verticalBar, bool horizontalBar)
{
    // A bar lies over the control's border, as Windows draws it.
    const int edge = (window.style & WS_BORDER) ? 1 : 0;
    int width = window.rect.right - window.rect.left - 2 * edge;
    int height = window.rect.bottom - window.rect.top - 2 * edge;
    // The bar covers the border on its side, so that pixel is not taken off twice: a bordered
    // width of 100 with a 16-pixel bar leaves 98 - 15 = 83.
    if (verticalBar)
        width -= kScrollBarSize - edge;
    if (horizontalBar)
        height -= kScrollBarSize - edge;
    return ViewSize{std::max(0, width), std::max(0, height)};
}

void SetViewRange(ScrollBarState& bar, int total, int shown)
{
    // 10 lines with 4 showing give a maximum of 6; when everything fits it is 0.
    const int max = std::max(0, total - std::max(0, shown));
    const int pos = std::clamp(bar.pos, 0, max);
    // The edit control calls this after each message, so an unchanged bar must not cause a redraw.
    if (bar.min == 0 && bar.max == max && bar.pos == pos)
        return;
    bar.min = 0;
    bar.max = max;
    bar.pos = pos;
    ScreenChanged();
}

int ScrolledTo(const ScrollBarState& bar, int code, int thumb, int page)
{
    // An edit control showing one row passes a page of 0, which would not move at all.
    page = std::max(1, page);
    switch (code) {
        case SB_LINEUP:
            // The result may lie outside the range; clamping is left to the caller or to
            // ScrollViewTo.
            return bar.pos - 1;
        case SB_LINEDOWN:
            return bar.pos + 1;
        case SB_PAGEUP:
            return bar.pos - page;
        case SB_PAGEDOWN:
            return bar.pos + page;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            return thumb;
        case SB_TOP:
            return bar.min;
        case SB_BOTTOM:
            return bar.max;
        default:
            return bar.pos;
    }
}

bool ScrollViewTo(ScrollBarState& bar, int pos)
{
    // std::clamp needs its lower bound first, so the ends are put in order.
    pos = std::clamp(pos, std::min(bar.min, bar.max), std::max(bar.min, bar.max));
    if (pos == bar.pos)
        return false;
    bar.pos = pos;
    ScreenChanged();
    return true;
}

}  // namespace plat
