// The entries of a list box, shared with the combo box that owns one.
#pragma once

#include <string>
#include <vector>

#include "user/window.h"

namespace plat {

struct ListBoxData : ControlData {
    std::vector<std::string> entries;
    int selection = -1;
};

ListBoxData& ListBoxDataOf(Window& window);

}  // namespace plat
