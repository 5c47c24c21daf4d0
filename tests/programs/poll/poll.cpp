// POLL.EXE: a message loop that takes messages with PeekMessage and never waits, as the main
// program's loop does. When the queue is empty and work is pending (after Work), the loop does
// one step of it and shows the step, as programs of the time did background work; the last
// step ends with a message box. Files does its steps quietly, with file operations only;
// Compute, with nothing but computing, and shows the sum at the end; Wait waits for a fifth of
// a second by the clock (GetTickCount) between its looks, then says so.
#include "dos.h"
#include "windows.h"

#include <cstdio>

static int g_pings = 0;
static int g_stepsLeft = 0;
static int g_stepsDone = 0;
static int g_fileStepsLeft = 0;
static int g_computeStepsLeft = 0;
static unsigned long g_computed = 0;
static bool g_waiting = false;
static DWORD g_waitStart = 0;

BOOL CALLBACK PollProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    char text[40];
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            if (wParam == 101) {
                snprintf(text, sizeof text, "ping %d", ++g_pings);
                SetDlgItemText(dialog, 200, text);
            } else if (wParam == 102) {
                g_stepsLeft = 5;
                g_stepsDone = 0;
            } else if (wParam == 103) {
                g_fileStepsLeft = 5;
            } else if (wParam == 104) {
                g_computeStepsLeft = 20;
                g_computed = 0;
            } else if (wParam == 105) {
                g_waiting = true;
                g_waitStart = GetTickCount();
            } else if (wParam == IDCANCEL) {
                DestroyWindow(dialog);
                PostQuitMessage(g_pings);
            }
            return TRUE;
    }
    return FALSE;
}

static void WorkStep(HWND dialog)
{
    char text[40];
    --g_stepsLeft;
    snprintf(text, sizeof text, "step %d", ++g_stepsDone);
    SetDlgItemText(dialog, 200, text);
    if (g_stepsLeft == 0)
        MessageBox(dialog, "Work done", "Poll", MB_OK);
}

// One step of quiet work: a file written and read back, nothing shown until the last step.
static void FileStep(HWND dialog)
{
    char line[40] = "";
    dos::FILE* file = dos::fopen("C:\\TEMP\\POLL.TMP", "w");
    if (file) {
        dos::fprintf(file, "%d\n", 6 - g_fileStepsLeft);
        dos::fclose(file);
    }
    if ((file = dos::fopen("C:\\TEMP\\POLL.TMP", "r")) != NULL) {
        dos::fgets(line, sizeof line, file);
        dos::fclose(file);
    }
    if (--g_fileStepsLeft == 0)
        MessageBox(dialog, line, "Files done", MB_OK);
}

// One step of quiet computing, a few tenths of a millisecond of it.
static void ComputeStep(HWND dialog)
{
    for (unsigned long i = 0; i < 200000; ++i)
        g_computed = (g_computed * 31 + i) % 1000003;
    if (--g_computeStepsLeft == 0) {
        char text[40];
        snprintf(text, sizeof text, "computed %lu", g_computed);
        SetDlgItemText(dialog, 200, text);
    }
}

static void WaitStep(HWND dialog)
{
    if (GetTickCount() - g_waitStart < 200)
        return;
    g_waiting = false;
    SetDlgItemText(dialog, 200, "waited");
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    MSG msg;
    HWND dialog = CreateDialog(instance, "POLLDLG", NULL, PollProc);
    if (!dialog)
        return 1;
    for (;;) {
        if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                break;
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        } else if (g_stepsLeft > 0) {
            WorkStep(dialog);
        } else if (g_fileStepsLeft > 0) {
            FileStep(dialog);
        } else if (g_computeStepsLeft > 0) {
            ComputeStep(dialog);
        } else if (g_waiting) {
            WaitStep(dialog);
        }
    }
    return (int)msg.wParam;
}
