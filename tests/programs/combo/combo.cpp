// COMBO.EXE: fills two combo boxes and a list box with the same words in the same order and
// reports every notification they send, with the selection and the edit text at that moment.
#include "windows.h"

#include <cstdio>

// WinMain runs one modal dialog, and ComboProc loads these words into controls 101, 102 and 103
// when it is set up. A notification from one of them then goes by control id to ReportCombo or
// ReportList, which ask the control for its state at that moment and write one line into control
// 200. Nothing is kept between messages, so a new line replaces the one before.
static const char* const kWords[] = {"delta", "Alpha", "charlie", "Bravo", "alpha 2", "echo"};

// Three codes are reported; any other leaves the text in control 200 as it was.
static void ReportCombo(HWND dialog, int id, WORD code)
{
    char entry[40] = "";
    char edit[40] = "";
    char text[120];
    int selection = (int)SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
    // With nothing selected the index is -1: entry stays empty and the report says #0, while the
    // first entry is #1. CB_GETLBTEXT is given no buffer size, so each word in kWords must stay
    // below 40 characters.
    if (selection >= 0)
        SendDlgItemMessage(dialog, id, CB_GETLBTEXT, selection, (LPARAM)entry);
    // Read apart from the entry, because the edit text can still be the old one when CBN_SELCHANGE
    // arrives.
    GetDlgItemText(dialog, id, edit, sizeof edit);
    switch (code) {
        case CBN_SELCHANGE:
            snprintf(text, sizeof text, "%d CBN_SELCHANGE #%d \"%s\" edit \"%s\"", id,
                     selection + 1, entry, edit);
            break;
        case CBN_DBLCLK:
            snprintf(text, sizeof text, "%d CBN_DBLCLK #%d \"%s\"", id, selection + 1, entry);
            break;
        case CBN_EDITCHANGE:
            snprintf(text, sizeof text, "%d CBN_EDITCHANGE edit \"%s\"", id, edit);
            break;
        default:
            return;
    }
    SetDlgItemText(dialog, 200, text);
}

static void ReportList(HWND dialog, int id, WORD code)
{
    char entry[40] = "";
    char text[120];
    int selection = (int)SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0);
    if (selection >= 0)
        SendDlgItemMessage(dialog, id, LB_GETTEXT, selection, (LPARAM)entry);
    if (code == LBN_SELCHANGE)
        snprintf(text, sizeof text, "%d LBN_SELCHANGE #%d \"%s\"", id, selection + 1, entry);
    else if (code == LBN_DBLCLK)
        snprintf(text, sizeof text, "%d LBN_DBLCLK #%d \"%s\"", id, selection + 1, entry);
    else
        return;
    SetDlgItemText(dialog, 200, text);
}

BOOL CALLBACK ComboProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    int i;
    switch (message) {
        case WM_INITDIALOG:
            for (i = 0; i < (int)(sizeof kWords / sizeof kWords[0]); ++i) {
                SendDlgItemMessage(dialog, 101, CB_ADDSTRING, 0, (LPARAM)kWords[i]);
                SendDlgItemMessage(dialog, 102, CB_ADDSTRING, 0, (LPARAM)kWords[i]);
                SendDlgItemMessage(dialog, 103, LB_ADDSTRING, 0, (LPARAM)kWords[i]);
            }
            return TRUE;
        case WM_COMMAND:
            // Here wParam is the bare control id and the high word of lParam the notification
            // code.
            switch (wParam) {
                case 101:
                case 102:
                    ReportCombo(dialog, (int)wParam, HIWORD(lParam));
                    return TRUE;
                case 103:
                    ReportList(dialog, (int)wParam, HIWORD(lParam));
                    return TRUE;
                case 104:
                    // The search starts at the top (-1) and matches beginnings without regard to
                    // case, so CH finds charlie.
                    SendDlgItemMessage(dialog, 101, CB_SELECTSTRING, (WPARAM)-1, (LPARAM) "CH");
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
    return DialogBox(instance, "COMBO", NULL, ComboProc);
}
