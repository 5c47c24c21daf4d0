// The screen as the page draws it: every visible top-level window, bottom first, with its
// controls, texts (UTF-8), states and painting, plus the cursor, the focus and recent beeps.
#pragma once

#include <nlohmann/json.hpp>

#include "module_resources.h"
#include "web_watch.h"
#include "windows.h"

namespace session {

// With the session lock held, while the session is idle.
nlohmann::json ScreenSnapshot(const ScreenWatch& watch);

// The icon an SS_ICON static shows (named in its template or set by STM_SETICON), or null.
const res::IconResource* StaticIcon(HWND hwnd);

}  // namespace session
