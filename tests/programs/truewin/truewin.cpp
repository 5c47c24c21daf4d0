// TRUEWIN.EXE: shows, in its report line, what the dialog manager does with the default push
// button as the focus moves, DM_SETDEFID and DM_GETDEFID, dialog units in pixels, a window
// subclassed through GWL_WNDPROC (the Ask button), WM_INITDIALOG in a dialog class's own procedure,
// a DWL_MSGRESULT answer and EM_SETSEL with a start of -1.
#include "windows.h"

#include <cstdio>
#include <cstring>
#include <thread>

#define IDC_FIELD 101
#define IDC_REPORT 102
#define IDC_OTHER 103
#define IDC_MAKE_OTHER_DEFAULT 104
#define IDC_CLOSE 105
#define IDC_MEASURE 106
#define IDC_UNSELECT 107
#define IDC_ASK 108
// Kept clear of the dialog manager's own messages, DM_GETDEFID and DM_SETDEFID, which sit at
// WM_USER and WM_USER + 1.
#define WM_ASK (WM_USER + 10)

// The Ask button's procedure from before the subclassing. AskButtonSpy passes every message on to
// it, so the button still works as a button.
static WNDPROC g_buttonProc;
static std::thread::id g_programThread;

static void Report(HWND dialog, const char* text)
{
    SetDlgItemText(dialog, IDC_REPORT, text);
}

// "pressed N; border on A B; DM_GETDEFID D"
static void ReportPress(HWND dialog, int id)
{
    // The edit field and the report line are left out: they are not push buttons, and the low
    // style bits tested below mean something else for them.
    static const int buttons[] = {IDOK,      IDCANCEL,    IDC_OTHER,    IDC_MAKE_OTHER_DEFAULT,
                                  IDC_CLOSE, IDC_MEASURE, IDC_UNSELECT, IDC_ASK};
    char text[200];
    int used = snprintf(text, sizeof text, "pressed %d; border on", id);
    for (int button : buttons)
        if ((GetWindowLong(GetDlgItem(dialog, button), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
            used += snprintf(text + used, sizeof text - used, " %d", button);
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    // DM_GETDEFID answers with DC_HASDEFID in the high word and the id in the low word. Without
    // that mark the id means nothing, and 0 is shown.
    snprintf(text + used, sizeof text - used, "; DM_GETDEFID %d",
             HIWORD(def) == DC_HASDEFID ? LOWORD(def) : 0);
    Report(dialog, text);
}

static LRESULT CALLBACK AskButtonSpy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN)
        Report(GetParent(hwnd), "the Ask button's subclass got the click");
    // Whoever asks for the text, the window procedure runs on the program's own thread.
    if (message == WM_GETTEXT)
        Report(GetParent(hwnd),
               std::this_thread::get_id() == g_programThread
                   ? "the Ask button's subclass was asked for its text on the program's thread"
                   : "the Ask button's subclass was asked for its text on another thread");
    return CallWindowProc(g_buttonProc, hwnd, message, wParam, lParam);
}

static LRESULT CALLBACK TrueWinClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This runs before DefDlgProc calls TrueWinProc for the same message, so the text is in place
    // when TrueWinProc reads it and adds its own part.
    if (message == WM_INITDIALOG)
        Report(hwnd, "the class procedure got WM_INITDIALOG");
    return DefDlgProc(hwnd, message, wParam, lParam);
}

static void Measure(HWND dialog)
{
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height. With a base of 8 by 16 the result would be 10 6 20 26.
    RECT rect = {5, 3, 10, 13};
    MapDialogRect(dialog, &rect);
    char text[80];
    snprintf(text, sizeof text, "units 5 3 10 13 are pixels %d %d %d %d", (int)rect.left,
             (int)rect.top, (int)rect.right, (int)rect.bottom);
    Report(dialog, text);
}

static void Unselect(HWND dialog)
{
    DWORD all, none;
    // In this message form lParam holds the start in its low word and the end in its high word, so
    // 0 and 0xFFFF select the whole text.
    SendDlgItemMessage(dialog, IDC_FIELD, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    all = (DWORD)SendDlgItemMessage(dialog, IDC_FIELD, EM_GETSEL, 0, 0);
    // A start of 0xFFFF is -1 in 16 bits, which removes the selection. Reading it back shows where
    // the caret is left.
    SendDlgItemMessage(dialog, IDC_FIELD, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0));
    none = (DWORD)SendDlgItemMessage(dialog, IDC_FIELD, EM_GETSEL, 0, 0);
    char text[80];
    snprintf(text, sizeof text, "selection %u-%u, after a start of -1 %u-%u", LOWORD(all),
             HIWORD(all), LOWORD(none), HIWORD(none));
    Report(dialog, text);
}

BOOL CALLBACK TrueWinProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    char text[120];
    switch (message) {
        case WM_INITDIALOG:
            // Reads what TrueWinClassProc has just reported. The limit of 60 leaves room in the
            // 120 bytes for the 27 characters added next.
            GetDlgItemText(dialog, IDC_REPORT, text, 60);
            strcat(text, ", then the dialog procedure");
            Report(dialog, text);
            g_buttonProc = (WNDPROC)SetWindowPtr(GetDlgItem(dialog, IDC_ASK), GWL_WNDPROC,
                                                 (LRESULT)AskButtonSpy);
            return TRUE;
        case WM_ASK:
            // A dialog procedure's return value only says whether it handled the message. The
            // answer goes into DWL_MSGRESULT, and DefDlgProc hands it to the sender because TRUE
            // follows.
            SetWindowLong(dialog, DWL_MSGRESULT, 1234);
            return TRUE;
        case WM_COMMAND:
            switch (wParam) {
                // The edit field's notifications arrive as WM_COMMAND too. Without this case,
                // typing would replace the report with "pressed 101".
                case IDC_FIELD:
                    return TRUE;
                case IDC_MAKE_OTHER_DEFAULT:
                    SendMessage(dialog, DM_SETDEFID, IDC_OTHER, 0);
                    ReportPress(dialog, (int)wParam);
                    return TRUE;
                case IDC_CLOSE:
                    EndDialog(dialog, IDC_CLOSE);
                    return TRUE;
                case IDC_MEASURE:
                    Measure(dialog);
                    return TRUE;
                case IDC_UNSELECT:
                    Unselect(dialog);
                    return TRUE;
                case IDC_ASK:
                    // SendMessage runs the WM_ASK case above before it returns, so the number
                    // shown is 1234 when the answer gets through.
                    snprintf(text, sizeof text, "the answer through DWL_MSGRESULT is %ld",
                             (long)SendMessage(dialog, WM_ASK, 0, 0));
                    Report(dialog, text);
                    return TRUE;
                default:
                    ReportPress(dialog, (int)wParam);
                    return TRUE;
            }
    }
    return FALSE;
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    // Stored before the dialog exists, since AskButtonSpy compares against it as soon as the
    // button is subclassed.
    g_programThread = std::this_thread::get_id();
    WNDCLASS wc = {};
    wc.lpfnWndProc = TrueWinClassProc;
    // DefDlgProc keeps its own state in these extra window bytes, DWL_MSGRESULT among them, so a
    // class that uses it has to reserve them.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = "TrueWinDlg";
    RegisterClass(&wc);
    return DialogBox(instance, "TRUEWIN", NULL, TrueWinProc);
}
