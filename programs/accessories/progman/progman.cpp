// PROGMAN.EXE: the frame window with its groups, the Run dialog, and the DDE server.
#include "dde_server.h"
#include "group_windows.h"
#include "progman_ids.h"
#include "program_manager.h"

#include <string.h>

#include <string>

// WinMain sets this and g_frame before OpenGroups, because the group windows are created with the
// instance and owned and placed by the frame.
HINSTANCE g_instance;
HWND g_frame;

static const char kFrameClass[] = "Progman";

// The Run dialog: a command line, started as the person typed it.
static BOOL CALLBACK RunDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    char commandLine[128];

    switch (message) {
        case WM_INITDIALOG:
            // The limit of 127 characters leaves room for the terminating null in the 128-byte
            // buffer, so that a command is not cut short when it is read.
            SendDlgItemMessage(dialog, IDC_COMMANDLINE, EM_LIMITTEXT, sizeof commandLine - 1, 0);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK) {
                GetDlgItemText(dialog, IDC_COMMANDLINE, commandLine, sizeof commandLine);
                // An empty line counts as handled but leaves the dialog open.
                if (!commandLine[0])
                    return TRUE;
                // The command line is already copied out, so the dialog can end before the program
                // starts; a failure is then reported over the frame instead of the dialog.
                EndDialog(dialog, IDOK);
                if (WinExec(commandLine, SW_SHOWNORMAL) <= 32) {
                    std::string text = std::string("Cannot run ") + commandLine +
                                       ": the program is missing or is not a Windows program.";
                    MessageBox(g_frame, text.c_str(), kProgmanCaption, MB_OK | MB_ICONEXCLAMATION);
                }
                return TRUE;
            }
            if (wParam == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

// Exit and the default handling of WM_CLOSE both destroy the window, so they meet in WM_DESTROY,
// which ends the message loop.
static LRESULT CALLBACK FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_COMMAND:
            if (wParam == IDM_RUN)
                DialogBox(g_instance, "RUNDLG", window, RunDialogProc);
            // Windows ends with its shell; here the session goes on while other programs run.
            else if (wParam == IDM_EXIT)
                DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

static bool RegisterFrameClass(HINSTANCE instance)
{
    WNDCLASS wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = FrameWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = "ProgmanMenu";
    wc.lpszClassName = kFrameClass;
    return RegisterClass(&wc) != 0;
}

// The order here matters: both window classes are registered before a window is made, and the
// frame exists before the groups open. The DDE server starts after the stored groups are loaded,
// so that CreateGroup finds a group of the same name instead of making a second one.
WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    MSG msg;

    // The session has one shell.
    if (previous)
        return 0;
    g_instance = instance;
    if (!RegisterFrameClass(instance) || !RegisterGroupClass(instance))
        return 1;

    // Along the bottom of the screen, below where the programs open their windows.
    g_frame = CreateWindow(kFrameClass, kProgmanCaption, WS_OVERLAPPEDWINDOW, 8, 360, 624, 100,
                           NULL, NULL, instance, NULL);
    ShowWindow(g_frame, show);
    // Paints the frame now, without waiting for the message loop, which starts only after the
    // groups are loaded.
    UpdateWindow(g_frame);
    OpenGroups();
    StartDdeServer();

    // GetMessage gives 0 for WM_QUIT, and the server is stopped only after that; the exit code is
    // the 0 passed to PostQuitMessage.
    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    StopDdeServer();
    return (int)msg.wParam;
}
