// DIALOGS.EXE: modal dialogs inside modal dialogs, and message boxes on top of them.
//
// OUTER runs as a modal dialog without owner; its Inner button runs INNER, owned by OUTER,
// and its "Inner, no owner" button runs INNER without owner.
// The two "box" buttons show a message box and, while it waits, a second one: the second
// box comes from a message that OUTER posted to itself before the first box appeared, and is
// handled by the first box's modal loop. Every answer is written into a report text.
#include "dialogs_ids.h"
#include "windows.h"

#include <cstdio>

#define WM_SECOND_BOX_SAME_OWNER (WM_USER + 1)
#define WM_SECOND_BOX_ON_BOX (WM_USER + 2)

static HINSTANCE g_instance;

static void Report(HWND dialog, int id, const char* what, int value)
{
    char text[80];
    snprintf(text, sizeof text, "%s=%d", what, value);
    SetDlgItemText(dialog, id, text);
}

BOOL CALLBACK InnerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            switch (wParam) {
                case IDC_INFO:
                    Report(dialog, IDC_INNER_REPORT, "info",
                           MessageBox(dialog, "Inner information", "Info",
                                      MB_OK | MB_ICONINFORMATION));
                    return TRUE;
                case IDOK:
                case IDCANCEL:
                    EndDialog(dialog, (int)wParam);
                    return TRUE;
            }
            break;
    }
    return FALSE;
}

BOOL CALLBACK OuterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_SECOND_BOX_SAME_OWNER:
            Report(dialog, IDC_OUTER_REPORT, "second",
                   MessageBox(dialog, "Second box, same owner", "Second", MB_OK));
            return TRUE;
        case WM_SECOND_BOX_ON_BOX:
            Report(
                dialog, IDC_OUTER_REPORT, "second",
                MessageBox(GetActiveWindow(), "Second box, owned by the first", "Second", MB_OK));
            return TRUE;
        case WM_COMMAND:
            switch (wParam) {
                case IDC_INNER:
                    Report(dialog, IDC_OUTER_REPORT, "inner",
                           DialogBox(g_instance, "Inner", dialog, InnerProc));
                    return TRUE;
                case IDC_INNER_ALONE:
                    Report(dialog, IDC_OUTER_REPORT, "inner",
                           DialogBox(g_instance, "Inner", NULL, InnerProc));
                    return TRUE;
                case IDC_ASK:
                    Report(dialog, IDC_OUTER_REPORT, "ask",
                           MessageBox(NULL, "Go on?", "Ask",
                                      MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL));
                    return TRUE;
                case IDC_BOX_SAME:
                    PostMessage(dialog, WM_SECOND_BOX_SAME_OWNER, 0, 0);
                    Report(dialog, IDC_OUTER_REPORT, "first",
                           MessageBox(dialog, "First box", "First", MB_OKCANCEL));
                    return TRUE;
                case IDC_BOX_ON_BOX:
                    PostMessage(dialog, WM_SECOND_BOX_ON_BOX, 0, 0);
                    Report(dialog, IDC_OUTER_REPORT, "first",
                           MessageBox(dialog, "First box", "First", MB_OKCANCEL));
                    return TRUE;
                case IDOK:
                case IDCANCEL:
                    EndDialog(dialog, (int)wParam);
                    return TRUE;
            }
            break;
    }
    return FALSE;
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    g_instance = instance;
    return DialogBox(instance, "OUTER", NULL, OuterProc);
}
