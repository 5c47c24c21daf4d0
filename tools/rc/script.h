// What a resource script describes, after parsing: the dialog templates, icons and menus of
// one module, with every text already in code page 1252. The writer turns this into the C++ data
// of module_resources.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

struct Control {
    std::string className;
    std::string text;
    uint16_t id = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t style = 0;
};

struct Dialog {
    std::string name;
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::string className;
    uint16_t fontSize = 0;
    std::string fontName;
    std::vector<Control> controls;
};

struct Icon {
    std::string name;
    std::vector<uint8_t> data;
};

// A command, a popup (MF_POPUP, with items of its own) or a separator (MF_SEPARATOR).
struct MenuItem {
    std::string text;
    uint16_t id = 0;
    uint16_t flags = 0;
    std::vector<MenuItem> items;
};

struct Menu {
    std::string name;
    std::vector<MenuItem> items;
};

struct Script {
    std::vector<Dialog> dialogs;
    std::vector<Icon> icons;
    std::vector<Menu> menus;
};

}  // namespace rc
