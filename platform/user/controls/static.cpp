// Static text and icons.
#include "user/system_classes.h"
#include "user/window.h"

namespace plat {

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case STM_SETICON:
            // The icon's handle, not its data, is kept in a slot of the window record, replacing
            // the one set before. A window already gone is passed over.
            if (Window* window = FindWindowRecord(hwnd))
                window->slots[0x20000] = static_cast<LRESULT>(wParam);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace plat
