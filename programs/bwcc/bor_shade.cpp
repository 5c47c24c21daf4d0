// BorShade draws itself from its style; it takes no input and never has the focus.
#include "bwcc.h"

LRESULT BorShadeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        return DLGC_STATIC;
    return DefWindowProc(hwnd, message, wParam, lParam);
}
