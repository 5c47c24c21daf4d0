// The entries of a list box, shared with the combo box that owns one.
#pragma once

#include "platform_export.h"
#include "user/controls/control_state.h"
#include "user/window.h"

#include <string>
#include <vector>

namespace plat {

struct ListBoxData : ControlData {
    static constexpr const char* kClassName = "LISTBOX";
    std::vector<std::string> entries;
    // LB_SETITEMDATA's value per entry, kept in step with the entries. An owner-drawn list box
    // (LBS_OWNERDRAWFIXED) holds icons there: the platform cannot ask the owner to draw, so the
    // displays draw each entry as its icon over its text, the way Program Manager draws a group.
    std::vector<LRESULT> itemData;
    // Each entry upper-cased, kept in step with the entries: a sorted list box compares new
    // entries with these rather than upper-casing two texts per comparison.
    std::vector<std::string> sortKeys;
    int selection = -1;
};

}  // namespace plat
