// The state of an edit control, shared with the combo box that owns one.
#pragma once

#include "user/controls/control_state.h"
#include "user/controls/edit_lines.h"
#include "user/window.h"

namespace plat {

struct EditData : ControlData {
    static constexpr const char* kClassName = "EDIT";
    int limit = 30000;  // characters a person may type
    int selStart = 0;
    int selEnd = 0;
    bool modified = false;  // typed into since the program last set the text or cleared the flag
    // The lines of the text, as of the window's text revision `linesRevision`.
    TextLines lines;
    unsigned long linesRevision = 0;
    bool linesIndexed = false;
    // The longest line (in characters) and, for a control that wraps its lines at `wrapWidth`
    // pixels, the rows they take, as of the text revision `measuredRevision`.
    int widest = 0;
    int wrappedRows = 0;
    int wrapWidth = -1;
    unsigned long measuredRevision = 0;
    bool measured = false;
};

// The lines of an edit control's text as it is now; none for a window of another class.
const TextLines& EditLinesOf(Window& window);

}  // namespace plat
