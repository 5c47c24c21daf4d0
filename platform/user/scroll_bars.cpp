// The scroll bars of a window with WS_VSCROLL or WS_HSCROLL: their range and thumb, which the
// program sets, and which the display draws beside the client area. A click on a bar reaches
// the program as WM_VSCROLL or WM_HSCROLL (user/input.cpp); the program moves the thumb.
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "user/window.h"
#include "user/window_manager.h"

#include <algorithm>

using namespace plat;

namespace {
ScrollBarState* BarOf(HWND hwnd, int bar)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return nullptr;
    if (bar == SB_VERT)
        return &window->vertical;
    if (bar == SB_HORZ)
        return &window->horizontal;
    return nullptr;  // SB_CTL: the platform has no scroll bar controls
}

// A bar that comes or goes takes its room from the client area, or gives it back: a top-level
// window keeps its outline, so its client area changes size.
void SetHidden(HWND hwnd, int bar, bool hidden)
{
    Window* window = FindWindowRecord(hwnd);
    ScrollBarState* state = BarOf(hwnd, bar);
    if (!window || !state || state->hidden == hidden)
        return;
    const DWORD style = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    const bool counts = (window->style & style) && !window->IsChild() && !window->minimized;
    state->hidden = hidden;
    ScreenChanged();
    if (!counts)
        return;
    RECT client = window->rect;
    const int change = hidden ? kScrollBarSize : -kScrollBarSize;
    if (bar == SB_VERT)
        client.right = std::max(client.left, client.right + change);
    else
        client.bottom = std::max(client.top, client.bottom + change);
    if (window->maximized) {
        PlaceClientArea(hwnd, client, SIZE_MAXIMIZED);
        return;
    }
    PlaceClientArea(hwnd, client, SIZE_RESTORED);
}
}  // namespace

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL)
{
    PLAT_REQUIRE_SESSION_LOCK();
    ScrollBarState* state = BarOf(hwnd, bar);
    if (!state)
        return 0;
    int previous = state->pos;
    state->pos =
        std::clamp(pos, std::min(state->min, state->max), std::max(state->min, state->max));
    if (state->pos != previous)
        ScreenChanged();
    return previous;
}

int GetScrollPos(HWND hwnd, int bar)
{
    PLAT_REQUIRE_SESSION_LOCK();
    ScrollBarState* state = BarOf(hwnd, bar);
    return state ? state->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL)
{
    PLAT_REQUIRE_SESSION_LOCK();
    ScrollBarState* state = BarOf(hwnd, bar);
    if (!state)
        return;
    state->min = minPos;
    state->max = maxPos;
    state->pos = std::clamp(state->pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    ScreenChanged();
    // A range of nothing takes the bar away, as on Windows.
    SetHidden(hwnd, bar, minPos == maxPos);
}

void GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos)
{
    PLAT_REQUIRE_SESSION_LOCK();
    ScrollBarState* state = BarOf(hwnd, bar);
    if (minPos)
        *minPos = state ? state->min : 0;
    if (maxPos)
        *maxPos = state ? state->max : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (bar == SB_BOTH) {
        SetHidden(hwnd, SB_VERT, !show);
        SetHidden(hwnd, SB_HORZ, !show);
        return;
    }
    SetHidden(hwnd, bar, !show);
}
