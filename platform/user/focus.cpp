/*
 * Keeps the session's one focus handle, read and written with the session lock held.
 */
#include "user/focus.h"

#include "kernel/session_lock.h"

namespace plat {

namespace {
HWND g_focus = nullptr;
}  // namespace

HWND FocusWindow()
{
    PLAT_REQUIRE_SESSION_LOCK();
    return g_focus;
}

void StoreFocusWindow(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    g_focus = hwnd;
}

}  // namespace plat
