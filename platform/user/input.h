// A person's input, as the displays hand it to the session. Each call posts what the mouse
// or the keyboard would, to the task that owns the window, so the programs receive it through
// their own message loops. Call with the session lock held.
#pragma once

#include <string>

#include "windows.h"

namespace plat::input {

enum class Key { Enter, Escape, Tab, ShiftTab, Space };

// A press of a push button.
bool Click(HWND button);
// A click into an edit field or a combo box's edit field: it takes the focus.
bool Focus(HWND control);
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
// Brings a top-level window to the top when it may take input.
bool Activate(HWND topLevel);

}  // namespace plat::input
