// Menus: the menu bar of a top-level window and its popups, loaded from a module's MENU
// resource. A person chooses a command on a display; the window then gets WM_COMMAND with the
// item's id.
#pragma once

#include "windows.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct Window;

struct MenuItem {
    std::string text;       // ANSI, "&" before the mnemonic, "\t" before the shortcut shown
    UINT id = 0;            // a command's id; 0 for popups and separators
    UINT flags = 0;         // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, ...
    HMENU popup = nullptr;  // a popup's own menu
};

struct Menu {
    HMENU handle = nullptr;
    std::vector<MenuItem> items;
};

// The menu of a handle, or null.
Menu* FindMenu(HMENU handle);

// The height of the bar under the caption of a window with a menu: the bar and the line
// beneath it.
constexpr int kMenuBarHeight = 19;
int MenuBarHeight(const Window& window);

// What a person reads on an item: its text without the mnemonic's "&" and the shortcut.
std::string MenuItemLabel(std::string_view text);

// Whether the item can be chosen: a command (not a popup or separator) that is neither
// grayed nor disabled.
bool IsChoosable(const MenuItem& item);

// The command item with this id in the menu or its popups, when it and every popup on the way
// to it can be chosen; null otherwise.
const MenuItem* ChoosableCommand(HMENU menu, UINT id);

}  // namespace plat
