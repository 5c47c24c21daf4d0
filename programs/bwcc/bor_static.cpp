// BorStatic: static text on the custom controls' gray background.
#include "bwcc.h"

LRESULT BorStaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        return DLGC_STATIC;
    return DefWindowProc(hwnd, message, wParam, lParam);
}
