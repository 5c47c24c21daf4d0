// KEYS.EXE: reports every command that reaches its dialogs, so that a script can see what
// Tab, Shift+Tab, Enter, Escape and Close do. The edit field of KEYS takes at most 8
// characters and turns them to capitals.
#include "windows.h"

#include <cstdio>

static void ReportCommand(HWND dialog, WPARAM id)
{
    char text[40];
    snprintf(text, sizeof text, "command %u", (unsigned)id);
    SetDlgItemText(dialog, 200, text);
}

static void ReportEdit(HWND dialog, WORD code)
{
    char typed[40];
    char text[80];
    if (code == EN_MAXTEXT) {
        SetDlgItemText(dialog, 200, "edit full");
    } else if (code == EN_CHANGE) {
        GetDlgItemText(dialog, 100, typed, sizeof typed);
        snprintf(text, sizeof text, "edit %s", typed);
        SetDlgItemText(dialog, 200, text);
    }
}

BOOL CALLBACK KeysProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_INITDIALOG:
            SendDlgItemMessage(dialog, 100, EM_LIMITTEXT, 8, 0);
            return TRUE;
        case WM_COMMAND:
            if (wParam == 100) {
                ReportEdit(dialog, HIWORD(lParam));
            } else if (wParam == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            } else {
                ReportCommand(dialog, wParam);
            }
            return TRUE;
    }
    return FALSE;
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    DialogBox(instance, "KEYS", NULL, KeysProc);
    return DialogBox(instance, "NODEF", NULL, KeysProc);
}
