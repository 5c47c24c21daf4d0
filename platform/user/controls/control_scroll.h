// The view of a control that scrolls its own content (an edit control's lines and columns, a
// list box's entries): the first line, column or entry that shows is the thumb of its scroll
// bar (Window::vertical, Window::horizontal), so that GetScrollPos answers it and the displays
// draw the content from there.
#pragma once

#include "user/window.h"

namespace plat {

// A line of an edit control or an entry of a list box is a dialog base unit high; a column is
// the base unit's width, the average character of the system font.
constexpr int kRowHeight = 13;
constexpr int kColumnWidth = 6;

struct ViewSize {
    int width = 0, height = 0;
};

// The pixels inside a control's border and its scroll bars that show its content.
ViewSize ControlViewSize(const Window& window, bool verticalBar, bool horizontalBar);

// Sets the range of a control's bar for `total` lines (entries, columns) of which `shown` show
// at once: 0 to total - shown, the thumb kept within. Tells the displays when it changed.
void SetViewRange(ScrollBarState& bar, int total, int shown);

// Where the view goes for a scroll bar's code (SB_LINEUP ... SB_BOTTOM, SB_THUMBTRACK and
// SB_THUMBPOSITION with `thumb`); `page` is what a page is. The current place for codes that do
// not scroll.
int ScrolledTo(const ScrollBarState& bar, int code, int thumb, int page);

// Puts the view's first line (entry, column) at `pos`, within the range; true when it moved.
bool ScrollViewTo(ScrollBarState& bar, int pos);

}  // namespace plat
