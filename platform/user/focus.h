// The focus window: one for the whole session, as on Windows 3.1. SetFocus changes it and
// sends the messages that go with the change; the dialog manager and the controls read it.
#pragma once

#include "windows.h"

namespace plat {

HWND FocusWindow();
// Records the focus window without any message: SetFocus's and DestroyWindow's part.
void StoreFocusWindow(HWND hwnd);

}  // namespace plat
