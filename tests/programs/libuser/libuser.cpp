// LIBUSER.EXE [LIBRARY]: loads the library named on its command line (none when empty), then
// makes the modeless dialog PANELDLG, whose template uses TESTLIB.DLL's class, and reports both
// results in a message box. When the dialog exists the program runs until it is closed.
#include "windows.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

BOOL CALLBACK PanelDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && wParam == IDCANCEL) {
        DestroyWindow(dialog);
        PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    char text[200] = "";
    HINSTANCE library = NULL;
    HWND dialog;
    MSG msg;

    if (commandLine[0]) {
        library = LoadLibrary(commandLine);
        if ((uintptr_t)library > 32) {
            strcpy(text, "LoadLibrary ok\n");
        } else {
            snprintf(text, sizeof text, "LoadLibrary returned %u\n", (unsigned)(uintptr_t)library);
            library = NULL;
        }
    }
    dialog = CreateDialog(instance, "PanelDlg", NULL, PanelDialogProc);
    strcat(text, dialog ? "CreateDialog made the dialog" : "CreateDialog returned NULL");
    MessageBox(NULL, text, "Library", MB_OK);
    if (dialog) {
        while (GetMessage(&msg, NULL, 0, 0)) {
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
    if (library)
        FreeLibrary(library);
    return 0;
}
