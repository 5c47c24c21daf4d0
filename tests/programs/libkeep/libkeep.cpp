// LIBKEEP.EXE: frees TESTLIB.DLL while windows of its class "TestPanel" still exist, and
// reports in message boxes what is left of the library as those windows go, until the library
// is loaded afresh.
#include "../testlib/testlib.h"
#include "windows.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

static HINSTANCE g_instance;

// A hidden top-level panel of the library's class, or NULL when the class is unknown.
static HWND MakePanel(DWORD style)
{
    return CreateWindow("TestPanel", "", WS_POPUP | style, 0, 0, 200, 20, NULL, NULL, g_instance,
                        NULL);
}

// What the program sees of the library: its file name, its class and a panel's text.
static void Report(const char* what, HINSTANCE library, HWND panel)
{
    char text[300], file[80], panelText[60] = "none";
    WNDCLASS wc;
    if (!GetModuleFileName(library, file, sizeof file))
        strcpy(file, "unknown");
    if (panel)
        GetWindowText(panel, panelText, sizeof panelText);
    snprintf(text, sizeof text, "%s\nmodule: %s\nclass: %s\npanel: %s", what, file,
             GetClassInfo(g_instance, "TestPanel", &wc) ? "registered" : "unknown", panelText);
    MessageBox(NULL, text, "Library kept", MB_OK);
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    HINSTANCE library, again, afresh;
    HWND first, second, last, panel;

    g_instance = instance;
    library = LoadLibrary("TESTLIB.DLL");
    if ((uintptr_t)library <= 32)
        return 1;
    first = MakePanel(0);
    FreeLibrary(library);
    Report("Freed with a panel left", library, first);

    second = MakePanel(0);
    DestroyWindow(first);
    Report("A second panel made, the first destroyed", library, second);
    Report(UnregisterClass("TestPanel", library) ? "UnregisterClass took the class of a panel left"
                                                 : "UnregisterClass refused: a panel is left",
           library, second);

    again = LoadLibrary("TESTLIB.DLL");
    Report(again == library ? "Loaded again: the same handle" : "Loaded again: another handle",
           again, second);
    DestroyWindow(second);
    Report("Its last panel destroyed while loaded again", again, NULL);

    last = MakePanel(TPS_REPORTEND);
    FreeLibrary(again);
    DestroyWindow(last);
    Report("Freed again, then its last panel destroyed", library, NULL);

    afresh = LoadLibrary("TESTLIB.DLL");
    panel = MakePanel(0);
    Report(afresh == library ? "Loaded afresh: the same handle" : "Loaded afresh: another handle",
           afresh, panel);
    DestroyWindow(panel);
    if ((uintptr_t)afresh > 32)
        FreeLibrary(afresh);
    return 0;
}
