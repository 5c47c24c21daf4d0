// The screen as the page draws it: every visible top-level window, bottom first, with its
// controls, texts (UTF-8), states and painting, plus the cursor, the focus and recent beeps.
#pragma once

#include "display/web/web_watch.h"
#include "module_resources.h"
#include "windows.h"

#include <string>

namespace session {

// The screen as JSON text. With the session lock held: while the session is idle, or on the
// running task's thread at a change of the screen (when the window records are whole).
std::string ScreenSnapshot(const ScreenWatch& watch);

// The icon an SS_ICON static shows (named in its template or set by STM_SETICON), or null.
// A number above 65535 names an entry of an owner-drawn list box, whose icon is its item data:
// (entry + 1) * 65536 + the list's handle.
const res::IconResource* StaticIcon(HWND hwnd);

}  // namespace session
