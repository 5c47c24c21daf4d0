// TESTLIB.DLL: a library that registers a control class, "TestPanel", when it is loaded, as
// BWCC.DLL registers its own. A panel's text tells how often the library's start-up has run.
#include "testlib.h"

#include "windows.h"

#include <cstdio>
#include <cstring>

// Counts LibMain runs within one set of the library's data: 1 after a fresh load, more if LibMain
// ran again over data that was kept.
static int g_starts = 0;
static HINSTANCE g_library = NULL;

LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    char text[60];
    if (message == WM_GETTEXT || message == WM_GETTEXTLENGTH) {
        snprintf(text, sizeof text, "TestPanel, library started %d time(s)", g_starts);
        if (message == WM_GETTEXTLENGTH)
            return (LRESULT)strlen(text);
        // wParam is the buffer size including the terminator. Zero must leave here, because wParam
        // - 1 below would wrap to a huge count. With wParam 10 the caller gets "TestPanel" and the
        // result 9.
        if (wParam == 0)
            return 0;
        strncpy((char*)lParam, text, wParam - 1);
        ((char*)lParam)[wParam - 1] = 0;
        return (LRESULT)strlen((char*)lParam);
    }
    // The style is still readable at this point, as the window's data goes only after
    // WM_NCDESTROY.
    if (message == WM_NCDESTROY && (GetWindowLong(panel, GWL_STYLE) & TPS_REPORTEND)) {
        char report[160], file[80];
        WNDCLASS wc;
        if (!GetModuleFileName(g_library, file, sizeof file))
            strcpy(file, "unknown");
        snprintf(report, sizeof report, "Panel at its WM_NCDESTROY\nmodule: %s\nclass: %s", file,
                 GetClassInfo(g_library, "TestPanel", &wc) ? "registered" : "unknown");
        MessageBox(NULL, report, "TestPanel", MB_OK);
    }
    return DefWindowProc(panel, message, wParam, lParam);
}

WINAPI_EXPORT int PASCAL LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize,
                                 LPSTR commandLine)
{
    WNDCLASS wc = {};
    ++g_starts;
    g_library = instance;
    wc.lpfnWndProc = PanelProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = "TestPanel";
    // Zero from LibMain makes the load fail, so a refused class registration also refuses the
    // library.
    return RegisterClass(&wc) != 0;
}
