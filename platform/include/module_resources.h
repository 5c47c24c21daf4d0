// The compiled form of a module's resource script, as tools/rc writes it.
//
// Every module that has resources exports ModuleResources(); the loader asks for it once per
// instance. Texts are zero-terminated and in the Windows ANSI code page (1252), exactly as the
// program will see them. Coordinates are dialog units.
#pragma once

#include <cstddef>
#include <cstdint>

namespace res {

struct ControlTemplate {
    const char*
        className;     // "BUTTON", "EDIT", "COMBOBOX", "LISTBOX", "STATIC" or a registered class
    const char* text;  // never null; "" when the script gives none
    uint16_t id;
    int16_t x, y, cx, cy;
    uint32_t style;  // complete window style, WS_CHILD and WS_VISIBLE included
};

struct DialogTemplate {
    const char* name;  // as the script spells it; looked up without regard to case
    uint32_t style;
    int16_t x, y, cx, cy;
    const char* caption;    // never null
    const char* className;  // "" when the template names none
    uint16_t fontSize;      // 0 when no FONT statement
    const char* fontName;   // "" when no FONT statement
    const ControlTemplate* controls;
    std::size_t controlCount;
};

struct IconResource {
    const char* name;     // as the script spells it
    const uint8_t* data;  // the .ICO file, byte for byte
    std::size_t size;
};

// One item of a menu: a command (its id), a popup with items of its own, or a separator.
struct MenuItemTemplate {
    const char* text;  // never null; "" for a separator
    uint16_t id;       // 0 for popups and separators
    uint16_t flags;    // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, ...
    const MenuItemTemplate* items;  // a popup's items; null otherwise
    std::size_t itemCount;
};

// A menu bar: its items, most of them popups.
struct MenuTemplate {
    const char* name;  // as the script spells it; looked up without regard to case
    const MenuItemTemplate* items;
    std::size_t itemCount;
};

struct ResourceTable {
    const DialogTemplate* dialogs;
    std::size_t dialogCount;
    const IconResource* icons;
    std::size_t iconCount;
    const MenuTemplate* menus;
    std::size_t menuCount;
};

}  // namespace res

// Exported by every module built with a resource script.
extern "C" const res::ResourceTable* ModuleResources();
