// A person's input, as the displays hand it to the session. Each call posts what the mouse
// or the keyboard would, to the task that owns the window, so the programs receive it through
// their own message loops. Call with the session lock held.
#pragma once

#include "windows.h"

#include <string>
#include <utility>

namespace plat::input {

enum class Key { Enter, Escape, Tab, ShiftTab, Space };

// A press of a push button.
bool Click(HWND button);
// A click into an edit field or a combo box's edit field: it takes the focus. `caret`, when
// given, is where the click put the caret (or the selection a drag made), as offsets into the
// text: {start, end}.
bool Focus(HWND control, const std::pair<int, int>* caret = nullptr);
// The new text of an edit control or a combo box's edit field, as typed (ANSI).
bool Type(HWND control, const std::string& text);
// The new text of lines [first, first + count) of a multiline edit, as typed (ANSI, "\n"
// between lines): what a display that shows a long text a part at a time hands over.
bool TypeLines(HWND control, std::size_t first, std::size_t count, const std::string& text);
// A click (or double-click) on entry `index` of a list box or a combo box's list.
bool SelectEntry(HWND control, int index, bool doubleClick);
// A key pressed in a top-level window: it goes to the focus window when that lies inside.
bool PressKey(HWND topLevel, Key key);
// The system menu's Close.
bool Close(HWND topLevel);
// A command chosen from a top-level window's menu bar: the window gets WM_COMMAND with its id.
// False when the menu has no such command or it is grayed.
bool ChooseMenuItem(HWND topLevel, UINT id);
// Brings a top-level window to the top and makes it the active one, when it may take input.
bool Activate(HWND topLevel);
// A press (or a double-click) of the mouse on a top-level window's frame at (x, y) on the
// screen: the window's task asks WM_NCHITTEST and gets the non-client message. `tracked`, when
// given, is where the person dragged the window's outline to (frame included), which the
// SC_MOVE or SC_SIZE that follows puts it at.
bool NonClientMouse(HWND topLevel, int x, int y, bool doubleClick, const RECT* tracked = nullptr);
// A command of the system menu (SC_MOVE, SC_SIZE with the outline the keyboard moved, SC_CLOSE,
// SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE), when the window's style and state allow it.
bool SystemCommand(HWND topLevel, UINT command, const RECT* tracked = nullptr);
// Whether the system menu of a window offers the command now.
bool SystemCommandAllowed(HWND topLevel, UINT command);
// A click on a scroll bar of a window: WM_VSCROLL (or WM_HSCROLL) with the code (the thumb's
// new position with SB_THUMBPOSITION, after an SB_THUMBTRACK to it), then SB_ENDSCROLL.
// `count` repeats the code, as a held arrow does.
bool Scroll(HWND hwnd, bool vertical, int code, int position, int count = 1);
// The mouse wheel over a multiline edit control or a list box, `lines` steps down (up when
// negative). Windows 3.1 had no wheel: the control gets what its scroll bar's arrows would
// send, WM_VSCROLL SB_LINEDOWN (SB_LINEUP) a step, then SB_ENDSCROLL.
bool Wheel(HWND control, int lines);
// Where the display's own scrolling of an edit field or a list (the caret went past its edge)
// put the view: the first line (entry) and column that show.
bool ShowsFrom(HWND control, int line, int column);
// A character typed where no field takes it (a letter on a message box's button), or with Alt
// held (`alt`): WM_CHAR or WM_SYSCHAR to the focus window of a top-level window.
bool Character(HWND topLevel, char character, bool alt);

}  // namespace plat::input
