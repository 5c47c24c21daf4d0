// CRASH.EXE HOW: fails on purpose. "throw" throws a C++ exception out of WinMain, "fault"
// writes through a null pointer, "overflow" recurses until the stack runs out, "dialog" runs
// CRASHDLG, whose buttons do either from inside
// the dialog procedure. The dialog procedure fails again when the dialog is destroyed, so a
// platform that calls back into the failed program while cleaning up is caught out.
#include "windows.h"

#include <cstring>
#include <stdexcept>

static void Fault()
{
    volatile int* volatile nowhere = NULL;
    *nowhere = 1;
}

static volatile bool g_bottomless = true;

static int Recurse(int depth)
{
    volatile char frame[1024];
    frame[0] = (char)depth;
    if (!g_bottomless)
        return 0;
    return Recurse(depth + 1) + frame[0];
}

BOOL CALLBACK CrashProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_DESTROY:
            throw std::runtime_error("thrown while the dialog is destroyed");
        case WM_COMMAND:
            if (wParam == 101)
                throw std::runtime_error("thrown from the dialog");
            if (wParam == 102)
                Fault();
            if (wParam == IDOK || wParam == IDCANCEL)
                EndDialog(dialog, (int)wParam);
            return TRUE;
    }
    return FALSE;
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    if (strcmp(commandLine, "throw") == 0)
        throw std::runtime_error("thrown from WinMain");
    if (strcmp(commandLine, "fault") == 0)
        Fault();
    if (strcmp(commandLine, "overflow") == 0)
        return Recurse(0);
    if (strcmp(commandLine, "dialog") == 0)
        return DialogBox(instance, "CRASHDLG", NULL, CrashProc);
    return 0;
}
