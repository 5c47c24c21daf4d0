#include "user/input.h"

#include "kernel/session.h"
#include "user/menu.h"
#include "user/messages_internal.h"
#include "user/window.h"

namespace plat::input {

namespace {
// Input reaches a control only while its top-level window and the control itself take it.
bool TakesInput(HWND hwnd) {
    Window* window = FindWindowRecord(hwnd);
    if (!window || !window->visible || !window->enabled) return false;
    Window* top = FindWindowRecord(TopLevelOf(hwnd));
    return top && top->visible && top->enabled;
}
}  // namespace

bool Click(HWND button) {
    if (!TakesInput(button)) return false;
    Activate(TopLevelOf(button));
    return PostMessage(button, WM_LBUTTONDOWN, 0, 0) && PostMessage(button, WM_LBUTTONUP, 0, 0);
}

bool Focus(HWND control) {
    if (!TakesInput(control)) return false;
    Activate(TopLevelOf(control));
    return PostMessage(control, WM_LBUTTONDOWN, 0, 0) && PostMessage(control, WM_LBUTTONUP, 0, 0);
}

bool Type(HWND control, const std::string& text) {
    if (!TakesInput(control)) return false;
    Activate(TopLevelOf(control));
    return PostWithText(control, WM_PLAT_TYPE, 0, text);
}

bool TypeLines(HWND control, std::size_t first, std::size_t count, const std::string& text) {
    Window* window = FindWindowRecord(control);
    if (!window || !(window->style & ES_MULTILINE) || first > 0xFFFFFFFFu || count > 0xFFFFFFFFu) return false;
    if (!TakesInput(control)) return false;
    Activate(TopLevelOf(control));
    return PostWithText(control, WM_PLAT_TYPELINES, static_cast<WPARAM>(first) | (static_cast<WPARAM>(count) << 32), text);
}

bool SelectEntry(HWND control, int index, bool doubleClick) {
    if (!TakesInput(control)) return false;
    Activate(TopLevelOf(control));
    return PostMessage(control, WM_PLAT_LISTCLICK, static_cast<WPARAM>(index), doubleClick ? 1 : 0);
}

bool PressKey(HWND topLevel, Key key) {
    if (!TakesInput(topLevel)) return false;
    HWND target = FocusWindow();
    if (!target || TopLevelOf(target) != topLevel) target = topLevel;
    switch (key) {
    case Key::Enter: return PostKey(target, VK_RETURN, false);
    case Key::Escape: return PostKey(target, VK_ESCAPE, false);
    case Key::Tab: return PostKey(target, VK_TAB, false);
    case Key::ShiftTab: return PostKey(target, VK_TAB, true);
    case Key::Space: return PostKey(target, VK_SPACE, false);
    }
    return false;
}

bool Close(HWND topLevel) {
    Window* window = FindWindowRecord(topLevel);
    if (!window || !(window->style & WS_SYSMENU) || !TakesInput(topLevel)) return false;
    return PostMessage(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool ChooseMenuItem(HWND topLevel, UINT id) {
    Window* window = FindWindowRecord(topLevel);
    if (!window || window->IsChild() || !TakesInput(topLevel) || !ChoosableCommand(window->menu, id)) return false;
    Activate(topLevel);
    // As the menu's own loop does on Windows, the command is posted once the menu has closed.
    return PostMessage(topLevel, WM_COMMAND, id, 0);
}

bool Activate(HWND topLevel) {
    if (!TakesInput(topLevel)) return false;
    Windows().BringToTop(topLevel);
    ScreenChanged();
    return true;
}

}  // namespace plat::input
