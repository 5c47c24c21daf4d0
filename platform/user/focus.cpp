#include "user/focus.h"

namespace plat {

namespace {
HWND g_focus = nullptr;
}  // namespace

HWND FocusWindow()
{
    return g_focus;
}

void StoreFocusWindow(HWND hwnd)
{
    g_focus = hwnd;
}

}  // namespace plat
