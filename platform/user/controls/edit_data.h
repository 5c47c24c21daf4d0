// The state of an edit control, shared with the combo box that owns one.
#pragma once

#include "user/window.h"

namespace plat {

struct EditData : ControlData {
    int limit = 30000;  // characters a person may type
    int selStart = 0;
    int selEnd = 0;
};

EditData& EditDataOf(Window& window);

}  // namespace plat
