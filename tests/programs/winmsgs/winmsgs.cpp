// WINMSGS.EXE: two overlapped windows, "First" (with a vertical scroll bar) and "Second", that
// report the window manager's messages they receive, one a line, in a static text of their own
// (301 in First, 302 in Second), so that a transcript shows each message in the order it came.
// First scrolls as a program does: a line is 1, a page 10, the range 0 to 100; and asks to be
// at least 150 by 80 pixels. First also holds controls that scroll themselves: a multiline edit
// (303) of 30 lines, a list box (304) of 20 entries and one (305) of 3 that all fit; its Views
// button (101) reports where their views start and their bars' ranges.
// A second instance calls its windows "First 2" and "Second 2" and starts its reports with "2 ",
// so that a transcript tells the tasks apart as the activation passes between them.
#include "windows.h"

#include <stdio.h>
#include <string.h>

// Stays NULL until MakeWindow returns. While First is being created, MsgsProc therefore does not
// recognise it: no minimum size is set and Report looks for 302, which First does not have.
static HWND g_first;
static HWND g_second;
static const char* g_prefix = "";

static void Report(HWND window, const char* text)
{
    char line[120];
    // Both windows share one procedure, so the window decides which static text is used.
    HWND log = GetDlgItem(window, window == g_first ? 301 : 302);
    snprintf(line, sizeof line, "%s%s", g_prefix, text);
    // Messages also come before the static text has been created, during CreateWindow for
    // instance. Those are dropped.
    if (log)
        SetWindowText(log, line);
}

// Gives the edit's first line and the list's top index as the controls report them, beside the bar
// positions, so that a bar out of step with its view shows up. For the small list only the range
// is given.
static void ReportViews(HWND window)
{
    char text[120];
    HWND edit = GetDlgItem(window, 303), list = GetDlgItem(window, 304),
         small = GetDlgItem(window, 305);
    int vmin, vmax, hmin, hmax, lmin, lmax, smin, smax;
    GetScrollRange(edit, SB_VERT, &vmin, &vmax);
    GetScrollRange(edit, SB_HORZ, &hmin, &hmax);
    GetScrollRange(list, SB_VERT, &lmin, &lmax);
    GetScrollRange(small, SB_VERT, &smin, &smax);
    snprintf(text, sizeof text,
             "edit line %d (%d of %d-%d) column %d of %d-%d; list top %d (%d of %d-%d); small "
             "%d-%d",
             (int)SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), GetScrollPos(edit, SB_VERT),
             vmin, vmax, GetScrollPos(edit, SB_HORZ), hmin, hmax,
             (int)SendMessage(list, LB_GETTOPINDEX, 0, 0), GetScrollPos(list, SB_VERT), lmin, lmax,
             smin, smax);
    Report(window, text);
}

static const char* HitName(WPARAM hit)
{
    switch (hit) {
        case HTCAPTION:
            return "caption";
        case HTMINBUTTON:
            return "minbutton";
        case HTMAXBUTTON:
            return "maxbutton";
        case HTSYSMENU:
            return "sysmenu";
        case HTBOTTOMRIGHT:
            return "bottomright";
        default:
            return "other";
    }
}

// Keeps no position of its own: the scroll bar holds it, and each step reads it, changes it and
// writes it back. At 40, SB_PAGEDOWN gives 50.
static void Scroll(HWND window, WPARAM code, LPARAM lParam)
{
    int pos = GetScrollPos(window, SB_VERT);
    switch (code) {
        case SB_LINEUP:
            pos -= 1;
            break;
        case SB_LINEDOWN:
            pos += 1;
            break;
        case SB_PAGEUP:
            pos -= 10;
            break;
        case SB_PAGEDOWN:
            pos += 10;
            break;
        case SB_THUMBPOSITION:
            pos = LOWORD(lParam);
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = 100;
            break;
        // SB_THUMBTRACK and SB_ENDSCROLL end here, so dragging the thumb moves the position only
        // when SB_THUMBPOSITION arrives.
        default:
            return;
    }
    SetScrollPos(window, SB_VERT, pos, TRUE);
}

// Cases that end in break go on to DefWindowProc after the report, because the default action is
// still wanted. Those that return 0 are finished here.
static LRESULT CALLBACK MsgsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    char text[80];
    switch (message) {
        case WM_ACTIVATE:
            snprintf(text, sizeof text, "WM_ACTIVATE %u", (unsigned)LOWORD(wParam));
            Report(window, text);
            break;
        // Has to reach DefWindowProc, which repaints the caption and returns TRUE. A result of 0
        // on deactivation would refuse the change.
        case WM_NCACTIVATE:
            snprintf(text, sizeof text, "WM_NCACTIVATE %u", (unsigned)wParam);
            Report(window, text);
            break;
        case WM_ACTIVATEAPP:
            snprintf(text, sizeof text, "WM_ACTIVATEAPP %u", (unsigned)wParam);
            Report(window, text);
            break;
        case WM_SIZE:
            snprintf(text, sizeof text, "WM_SIZE %u %u %u", (unsigned)wParam,
                     (unsigned)LOWORD(lParam), (unsigned)HIWORD(lParam));
            Report(window, text);
            return 0;
        case WM_MOVE:
            // The words are signed coordinates: a left edge of -5 arrives as 65531, and the cast
            // to short turns it back into -5.
            snprintf(text, sizeof text, "WM_MOVE %d %d", (int)(short)LOWORD(lParam),
                     (int)(short)HIWORD(lParam));
            Report(window, text);
            return 0;
        case WM_GETMINMAXINFO: {
            MINMAXINFO* info = (MINMAXINFO*)lParam;
            // Reports the values as they came in, before the minimum size is filled in below.
            snprintf(text, sizeof text, "WM_GETMINMAXINFO max %d %d at %d %d", info->ptMaxSize.x,
                     info->ptMaxSize.y, info->ptMaxPosition.x, info->ptMaxPosition.y);
            Report(window, text);
            if (window == g_first) {
                info->ptMinTrackSize.x = 150;
                info->ptMinTrackSize.y = 80;
            }
            return 0;
        }
        // DefWindowProc carries out the command after the report; without it the window could not
        // be moved, minimized or closed from its system menu.
        case WM_SYSCOMMAND:
            snprintf(text, sizeof text, "WM_SYSCOMMAND 0x%04X", (unsigned)wParam);
            Report(window, text);
            break;
        // DefWindowProc turns these presses into moving, sizing or a system command, so more
        // reports can follow from a single click.
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            snprintf(text, sizeof text, "%s %s",
                     message == WM_NCLBUTTONDOWN ? "WM_NCLBUTTONDOWN" : "WM_NCLBUTTONDBLCLK",
                     HitName(wParam));
            Report(window, text);
            break;
        case WM_VSCROLL:
            snprintf(text, sizeof text, "WM_VSCROLL %u %u", (unsigned)wParam,
                     (unsigned)LOWORD(lParam));
            Report(window, text);
            Scroll(window, wParam, lParam);
            // Read after Scroll, so it is the new position. It is shown only for SB_ENDSCROLL,
            // which closes a scroll action and does not move the position itself.
            snprintf(text, sizeof text, "position %d", GetScrollPos(window, SB_VERT));
            if (wParam == SB_ENDSCROLL)
                Report(window, text);
            return 0;
        case WM_COMMAND:
            // wParam is the control's id and the high word of lParam its notification code. The
            // edit sends other codes as well, and those are ignored.
            if (wParam == 303 && HIWORD(lParam) == EN_VSCROLL)
                Report(window, "EN_VSCROLL");
            if (wParam == 303 && HIWORD(lParam) == EN_HSCROLL)
                Report(window, "EN_HSCROLL");
            if (wParam == 101)
                ReportViews(window);
            if (wParam == 104) {
                // Index 18 is "entry 19", with just one entry after it. ReportViews then reads
                // back the top index the list really took, which may be lower if the list keeps
                // its last page full.
                SendMessage(GetDlgItem(window, 304), LB_SETTOPINDEX, 18, 0);
                ReportViews(window);
            }
            if (wParam == 100) {
                RECT r;
                GetClientRect(window, &r);
                // "other" also covers the case where neither of this instance's windows is active,
                // as when another task has the activation.
                snprintf(text, sizeof text, "client %d %d iconic %d zoomed %d active %s", r.right,
                         r.bottom, IsIconic(window), IsZoomed(window),
                         GetActiveWindow() == g_first    ? "First"
                         : GetActiveWindow() == g_second ? "Second"
                                                         : "other");
                Report(window, text);
            }
            return 0;
        case WM_DESTROY:
            // Only the end of First ends the program. Second can be closed while the message loop
            // goes on.
            if (window == g_first)
                PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// The log id must be the one Report looks up: 301 for the window stored in g_first, 302 for the
// other.
static HWND MakeWindow(HINSTANCE instance, const char* caption, DWORD style, int x, int y,
                       int width, int height, int log)
{
    HWND window =
        CreateWindow("Msgs", caption, style, x, y, width, height, NULL, NULL, instance, NULL);
    CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 16, window, (HMENU)(uintptr_t)log,
                 instance, NULL);
    CreateWindow("BUTTON", "&Report", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 20, 80, 24, window,
                 (HMENU)100, instance, NULL);
    return window;
}

// The controls of First that scroll themselves.
static void MakeScrollingControls(HINSTANCE instance, HWND window)
{
    // The 30 lines with their breaks come to 299 characters, 300 bytes with the terminator.
    char text[2000] = "";
    char line[80];
    for (int i = 1; i <= 30; ++i) {
        snprintf(line, sizeof line, "%sline %d%s", i > 1 ? "\r\n" : "", i,
                 i == 7 ? " is the longest line of this text by far" : "");
        strcat(text, line);
    }
    CreateWindow("EDIT", text,
                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                     ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                 0, 48, 150, 70, window, (HMENU)303, instance, NULL);
    HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 160, 48,
                             100, 56, window, (HMENU)304, instance, NULL);
    // Without LBS_SORT the entries stay in the order added, so index 0 is "entry 1". The list box
    // copies each string, which lets the buffer be used again.
    for (int i = 1; i <= 20; ++i) {
        snprintf(line, sizeof line, "entry %d", i);
        SendMessage(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    HWND small = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 160,
                              108, 100, 56, window, (HMENU)305, instance, NULL);
    for (int i = 1; i <= 3; ++i) {
        snprintf(line, sizeof line, "item %d", i);
        SendMessage(small, LB_ADDSTRING, 0, (LPARAM)line);
    }
    CreateWindow("BUTTON", "&Views", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 90, 20, 60, 24, window,
                 (HMENU)101, instance, NULL);
    CreateWindow("BUTTON", "&Top 18", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 160, 20, 60, 24, window,
                 (HMENU)104, instance, NULL);
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    WNDCLASS wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = MsgsProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = "Msgs";
    // Each instance registers its own class: here every instance has its code and data apart.
    if (!RegisterClass(&wc))
        return 1;

    if (previous)
        g_prefix = "2 ";
    g_first = MakeWindow(instance, previous ? "First 2" : "First", WS_OVERLAPPEDWINDOW | WS_VSCROLL,
                         40, 40, 300, 150, 301);
    // Not redrawn, as the window is not shown yet.
    SetScrollRange(g_first, SB_VERT, 0, 100, FALSE);
    MakeScrollingControls(instance, g_first);
    g_second = MakeWindow(instance, previous ? "Second 2" : "Second", WS_OVERLAPPEDWINDOW, 200, 240,
                          200, 100, 302);
    // First takes the show state the program was started with, while Second is always shown
    // normally. Second comes last, so the activation passes from First to Second at start-up.
    ShowWindow(g_first, show);
    ShowWindow(g_second, SW_SHOWNORMAL);

    MSG msg;
    // Ends on the WM_QUIT posted when First is destroyed, whose wParam of 0 becomes the exit code.
    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
