// What the displays need to know of cursors and icons.
#pragma once

#include "module_resources.h"
#include "windows.h"

namespace plat {

// "arrow", "wait" or "ibeam": the shape the programs last set.
const char* CursorShape();
// The .ICO data of an icon a program loaded, or null.
const res::IconResource* IconData(HICON icon);
// A handle for a copy of an icon, which lives until DestroyIcon.
HICON AddIconCopy(const res::IconResource& icon);

}  // namespace plat
