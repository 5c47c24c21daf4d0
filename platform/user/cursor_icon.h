// What the displays need to know of cursors and icons.
#pragma once

#include "module_resources.h"
#include "windows.h"

namespace plat {

// "arrow", "wait" or "ibeam": the shape the programs last set.
const char* CursorShape();
// Whether the hourglass shows over a top-level window, as WM_SETCURSOR would have it: over the
// windows of the program that set it, but not over one of them that waits for the person (a
// message box, a modal dialog), and not over the windows of other programs, which wait for input.
bool ShowsHourglass(HWND topLevel);
// The .ICO data of an icon a program loaded, or null.
const res::IconResource* IconData(HICON icon);
// A handle for a copy of an icon, which lives until DestroyIcon.
HICON AddIconCopy(const res::IconResource& icon);

}  // namespace plat
