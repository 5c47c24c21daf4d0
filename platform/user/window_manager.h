// The window manager: which top-level window is active, a window's frame and where a point of
// it lies, and a window's states (normal, maximized, minimized to an icon) with the messages
// that tell a program of them.
#pragma once

#include "windows.h"

namespace plat {

struct Window;

// The width of a vertical scroll bar and the height of a horizontal one, its edge line included.
constexpr int kScrollBarSize = 17;
// Icons of minimized windows: 32 by 32 pixels, one a slot along the bottom of the screen.
constexpr int kIconSize = 32;
constexpr int kIconSlotWidth = 76;
constexpr int kIconSlotHeight = 64;

// The active top-level window (the one whose caption is drawn active), or null.
HWND ActiveWindow();
// Makes a top-level window the active one: the window that was active gets WM_NCACTIVATE and
// WM_ACTIVATE with WA_INACTIVE, the new one WM_NCACTIVATE and WM_ACTIVATE with `how`. Each
// window gets them on its own task: at once when that is the calling one, else through its
// queue.
void ActivateWindow(HWND hwnd, WORD how);
// When the active window went (destroyed, hidden, minimized), the topmost visible window that
// takes input and is not an icon becomes active.
void ActivateAnotherIfLost();

// The window's rectangle on the screen, frame, caption, menu bar and scroll bars included; for
// a minimized window, its icon.
RECT OuterRect(const Window& window);
// The scroll bars that a window shows beside its client area (0 or kScrollBarSize each).
int VerticalBarWidth(const Window& window);
int HorizontalBarHeight(const Window& window);

// Puts a window's client area at `client` (a top-level window's in screen pixels, a child's in
// its parent's client area); sends WM_MOVE when it moved and WM_SIZE (of `kind`) when its size
// changed, or always with `always`.
void PlaceClientArea(HWND hwnd, RECT client, WPARAM kind, bool always = false);

void MinimizeWindow(HWND hwnd, bool activateAnother);
void MaximizeWindow(HWND hwnd);
void RestoreWindow(HWND hwnd);
// Puts every icon in the next slot along the bottom of the screen, bottom of the order first;
// answers how many there are.
unsigned ArrangeIcons();

// The default handling of the window manager's messages (WM_NCHITTEST, the non-client mouse,
// WM_SYSCOMMAND, WM_ACTIVATE, ...); false when the message is none of them.
bool DefWindowManagement(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// The platform's own messages that a task's DispatchMessage carries out (activation that
// reaches a window on its task, a display's mouse on a frame); false for any other message.
bool DispatchWindowManagement(const MSG& msg);

}  // namespace plat
