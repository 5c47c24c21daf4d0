// POLL.EXE: a message loop that takes messages with PeekMessage and never waits, as the main
// program's loop does. When the queue is empty and work is pending (after Work), the loop does
// one step of it and shows the step, as programs of the time did background work; the last
// step ends with a message box. Files does its steps quietly, with file operations only.
#include <cstdio>

#include "dos.h"
#include "windows.h"

static int g_pings = 0;
static int g_stepsLeft = 0;
static int g_stepsDone = 0;
static int g_fileStepsLeft = 0;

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
    if (g_stepsLeft == 0) MessageBox(dialog, "Work done", "Poll", MB_OK);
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
    if (--g_fileStepsLeft == 0) MessageBox(dialog, line, "Files done", MB_OK);
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    MSG msg;
    HWND dialog = CreateDialog(instance, "POLLDLG", NULL, PollProc);
    if (!dialog) return 1;
    for (;;) {
        if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        } else if (g_stepsLeft > 0) {
            WorkStep(dialog);
        } else if (g_fileStepsLeft > 0) {
            FileStep(dialog);
        }
    }
    return (int)msg.wParam;
}
