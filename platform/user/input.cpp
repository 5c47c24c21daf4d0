/*
 * Turns clicks, keys, typed text and scrolling into posted messages, once the target's state
 * allows them. Mouse-like gestures generally activate the top-level window before they post, while
 * keys go through KeyboardTarget to the window with the focus and activate nothing. Where a call
 * posts, true tells of messages queued, not of anything the program has done yet. The outline of a
 * drag does not fit in a message, so it waits in the window's record until the task handles the
 * command.
 */
#include "user/input.h"

#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "user/focus.h"
#include "user/menu.h"
#include "user/messages_internal.h"
#include "user/window.h"
#include "user/window_manager.h"

#include <algorithm>
#include <cstdlib>

namespace plat::input {

namespace {
// Input reaches a control only while its top-level window and the control itself take it.
bool TakesInput(HWND hwnd)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window || !window->visible || !window->enabled)
        return false;
    // The top-level window is checked as well because its controls keep their own enabled flag
    // when it is disabled, as an owner is while its modal dialog runs.
    Window* top = FindWindowRecord(TopLevelOf(hwnd));
    return top && top->visible && top->enabled;
}

// Where a key typed in a top-level window goes: its focus window, or the window itself when the
// focus is elsewhere.
HWND KeyboardTarget(HWND topLevel)
{
    HWND focus = FocusWindow();
    // A focus in another top-level window must not receive keys meant for this one.
    return focus && TopLevelOf(focus) == topLevel ? focus : topLevel;
}
}  // namespace

bool Click(HWND button)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!TakesInput(button))
        return false;
    Activate(TopLevelOf(button));
    // The release is posted only if the press was, so a button never gets a release alone from
    // here.
    return PostMessage(button, WM_LBUTTONDOWN, 0, 0) && PostMessage(button, WM_LBUTTONUP, 0, 0);
}

bool Focus(HWND control, const std::pair<int, int>* caret)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!TakesInput(control))
        return false;
    Activate(TopLevelOf(control));
    if (!PostMessage(control, WM_LBUTTONDOWN, 0, 0) || !PostMessage(control, WM_LBUTTONUP, 0, 0))
        return false;
    // Posted after the click, so that the given offsets have the last word over wherever the press
    // put the caret. A pair with a negative offset is ignored, and the click still counts.
    if (caret && caret->first >= 0 && caret->second >= 0)
        PostMessage(control, WM_PLAT_CARET, static_cast<WPARAM>(caret->first), caret->second);
    return true;
}

bool Type(HWND control, const std::string& text)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!TakesInput(control))
        return false;
    Activate(TopLevelOf(control));
    return PostWithText(control, WM_PLAT_TYPE, 0, text);
}

bool TypeLines(HWND control, std::size_t first, std::size_t count, const std::string& text)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(control);
    // Both numbers travel in one 64-bit WPARAM, `first` in the low half and `count` in the high
    // half, so each must fit in 32 bits. First 2 and count 3 give 0x0000000300000002.
    if (!window || !(window->style & ES_MULTILINE) || first > 0xFFFFFFFFu || count > 0xFFFFFFFFu)
        return false;
    if (!TakesInput(control))
        return false;
    Activate(TopLevelOf(control));
    return PostWithText(control, WM_PLAT_TYPELINES,
                        static_cast<WPARAM>(first) | (static_cast<WPARAM>(count) << 32), text);
}

bool SelectEntry(HWND control, int index, bool doubleClick)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!TakesInput(control))
        return false;
    Activate(TopLevelOf(control));
    return PostMessage(control, WM_PLAT_LISTCLICK, static_cast<WPARAM>(index), doubleClick ? 1 : 0);
}

bool PressKey(HWND topLevel, Key key)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!TakesInput(topLevel))
        return false;
    // The top-level window must take input, but the key goes to the focus inside it. PostKey's
    // last argument is the Shift state, the one difference between Tab and ShiftTab.
    HWND target = KeyboardTarget(topLevel);
    switch (key) {
        case Key::Enter:
            return PostKey(target, VK_RETURN, false);
        case Key::Escape:
            return PostKey(target, VK_ESCAPE, false);
        case Key::Tab:
            return PostKey(target, VK_TAB, false);
        case Key::ShiftTab:
            return PostKey(target, VK_TAB, true);
        case Key::Space:
            return PostKey(target, VK_SPACE, false);
    }
    return false;
}

bool Close(HWND topLevel)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(topLevel);
    if (!window || !(window->style & WS_SYSMENU) || !TakesInput(topLevel))
        return false;
    // Goes in as the system menu's command and not as WM_CLOSE, so the program can see
    // WM_SYSCOMMAND first.
    return PostMessage(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool ChooseMenuItem(HWND topLevel, UINT id)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(topLevel);
    // ChoosableCommand applies the states of the popups too, so an item under a grayed popup is
    // refused even if it is enabled itself.
    if (!window || window->IsChild() || !TakesInput(topLevel) ||
        !ChoosableCommand(window->menu, id))
        return false;
    Activate(topLevel);
    // As the menu's own loop does on Windows, the command is posted once the menu has closed.
    return PostMessage(topLevel, WM_COMMAND, id, 0);
}

bool Activate(HWND topLevel)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!TakesInput(topLevel))
        return false;
    Window* window = FindWindowRecord(topLevel);
    // A child window can pass TakesInput, but has no place of its own among the top-level windows
    // to be raised in.
    if (!window || window->IsChild())
        return false;
    Windows().BringToTop(topLevel);
    ScreenChanged();
    ActivateWindow(topLevel, WA_CLICKACTIVE);
    return true;
}

bool NonClientMouse(HWND topLevel, int x, int y, bool doubleClick, const RECT* tracked)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(topLevel);
    if (!window || window->IsChild() || !TakesInput(topLevel))
        return false;
    Activate(topLevel);
    // Stored before the message is posted, so that the outline is there when the task takes it.
    // Without an outline the flag is cleared, or one left from an earlier drag would be used.
    window->hasTracked = tracked != nullptr;
    if (tracked)
        window->tracked = *tracked;
    return PostMessage(topLevel, WM_PLAT_NCMOUSE, doubleClick ? 1 : 0, MAKELPARAM(x, y));
}

bool SystemCommandAllowed(HWND topLevel, UINT command)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(topLevel);
    if (!window || window->IsChild() || !(window->style & WS_SYSMENU))
        return false;
    const bool normal = !window->minimized && !window->maximized;
    // Windows uses the low four bits of a system command for itself, for example the direction of
    // a resize, so they are masked off: 0xF002 counts as SC_SIZE, 0xF000.
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            return true;
        case SC_MOVE:
            return !window->maximized;
        case SC_SIZE:
            // Sizing needs a window in its normal state, whereas a minimized one can still be
            // moved.
            return (window->style & WS_THICKFRAME) && normal;
        case SC_MINIMIZE:
            return (window->style & WS_MINIMIZEBOX) && !window->minimized;
        case SC_MAXIMIZE:
            return (window->style & WS_MAXIMIZEBOX) && !window->maximized;
        case SC_RESTORE:
            return !normal;
        default:
            return false;
    }
}

bool SystemCommand(HWND topLevel, UINT command, const RECT* tracked)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!TakesInput(topLevel) || !SystemCommandAllowed(topLevel, command))
        return false;
    Window* window = FindWindowRecord(topLevel);
    Activate(topLevel);
    // As in NonClientMouse, the outline is set or cleared before the command is posted.
    window->hasTracked = tracked != nullptr;
    if (tracked)
        window->tracked = *tracked;
    return PostMessage(topLevel, WM_SYSCOMMAND, command, 0);
}

bool Scroll(HWND hwnd, bool vertical, int code, int position, int count)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window || !TakesInput(hwnd))
        return false;
    // The bar must exist by style and must not be hidden at present.
    if (!(window->style & (vertical ? WS_VSCROLL : WS_HSCROLL)) ||
        (vertical ? window->vertical : window->horizontal).hidden)
        return false;
    // SB_THUMBTRACK is refused because it is posted here ahead of SB_THUMBPOSITION, and
    // SB_ENDSCROLL lies beyond SB_BOTTOM because it closes each call.
    if (code < SB_LINEUP || code > SB_BOTTOM || code == SB_THUMBTRACK || count < 1)
        return false;
    HWND top = TopLevelOf(hwnd);
    // Skipped when the window is active already, so a held arrow does not raise it and redraw the
    // screen at each step.
    if (top != ActiveWindow())
        Activate(top);
    const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    // The low word is the position as Windows gives it; the whole of it follows for a control
    // whose content is longer than 16 bits can count.
    const LPARAM at = MAKELPARAM(static_cast<WORD>(position), 0) |
                      (position > 0 ? static_cast<LPARAM>(position) << 32 : 0);
    // Programs that follow the thumb see the new position before the drop. For position 70000,
    // `at` holds 4464 in its low word and 70000 in its upper 32 bits.
    if (code == SB_THUMBPOSITION && !PostMessage(hwnd, message, SB_THUMBTRACK, at))
        return false;
    for (int i = 0; i < count; ++i)
        if (!PostMessage(hwnd, message, static_cast<WPARAM>(code),
                         code == SB_THUMBPOSITION ? at : 0))
            return false;
    return PostMessage(hwnd, message, SB_ENDSCROLL, 0);
}

namespace {
bool ScrollsItsView(const Window& window)
{
    // A single-line edit has no lines to scroll, so the wheel does nothing there.
    return (window.className == "EDIT" && (window.style & ES_MULTILINE)) ||
           window.className == "LISTBOX";
}
}  // namespace

bool Wheel(HWND control, int lines)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(control);
    if (!window || !ScrollsItsView(*window) || !TakesInput(control) || lines == 0)
        return false;
    const WPARAM code = lines > 0 ? SB_LINEDOWN : SB_LINEUP;
    // At most 100 steps, so that one large turn can't flood the task's queue. Minus 3 lines post
    // three SB_LINEUP and then the SB_ENDSCROLL.
    for (int i = 0; i < std::min(std::abs(lines), 100); ++i)
        if (!PostMessage(control, WM_VSCROLL, code, 0))
            return false;
    return PostMessage(control, WM_VSCROLL, SB_ENDSCROLL, 0);
}

bool ShowsFrom(HWND control, int line, int column)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(control);
    // Visibility is enough here, without TakesInput: the call reports a view that the display
    // already shows, not a new action on the control.
    if (!window || !ScrollsItsView(*window) || !window->visible || line < 0 || column < 0)
        return false;
    return PostMessage(control, WM_PLAT_VIEW, static_cast<WPARAM>(line), column);
}

bool Character(HWND topLevel, char character, bool alt)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!TakesInput(topLevel))
        return false;
    HWND target = KeyboardTarget(topLevel);
    // The cast keeps characters above 0x7F from being sign-extended where char is signed: 0xE9
    // stays 0xE9 in wParam. Bit 29 of lParam marks Alt as held, as in Windows' own key messages.
    return PostMessage(target, alt ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(character),
                       alt ? 0x20000000 : 0);
}

}  // namespace plat::input
