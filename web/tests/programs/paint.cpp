// PAINT.EXE: a plain overlapped window for the browser tests of what the web display draws
// beside dialogs. It paints with TextOut and DrawText, shows its icon in a static control,
// shows the hourglass while it is "busy", chimes, works for a few seconds without waiting for
// messages (showing its steps in a static text), and ends when its window is closed.
#include "windows.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#define ID_BUSY 101
#define ID_READY 102
#define ID_CHIME 103
#define ID_STATUS 105
#define ID_WORK 106

#define WORK_STEPS 8
#define WORK_STEP_MICROSECONDS 300000

static void PaintTexts(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    TextOut(dc, 10, 8, "Painted with TextOut", 20);
    RECT band = {0, 30, 280, 50};
    DrawText(dc, "Centred by DrawText", -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EndPaint(window, &paint);
}

// A long response, as a program's long command runs: the hourglass, then steps that each set the
// status text and take a while, all without looking at the message queue.
static void Work(HWND window)
{
    HWND status = GetDlgItem(window, ID_STATUS);
    HCURSOR previous = SetCursor(LoadCursor(NULL, IDC_WAIT));
    for (int step = 1; step <= WORK_STEPS; ++step) {
        char text[32];
        snprintf(text, sizeof text, "step %d", step);
        SetWindowText(status, text);
        usleep(WORK_STEP_MICROSECONDS);
    }
    SetCursor(previous);
    SetWindowText(status, "Work done");
}

static LRESULT CALLBACK PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_PAINT:
            PaintTexts(window);
            return 0;
        case WM_COMMAND:
            if (wParam == ID_BUSY)
                SetCursor(LoadCursor(NULL, IDC_WAIT));
            else if (wParam == ID_READY)
                SetCursor(LoadCursor(NULL, IDC_ARROW));
            else if (wParam == ID_CHIME)
                MessageBeep(MB_ICONASTERISK);
            else if (wParam == ID_WORK)
                Work(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    WNDCLASS wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = PaintProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = "PaintTest";
    if (!previous && !RegisterClass(&wc))
        return 1;

    HWND window = CreateWindow("PaintTest", "Painting", WS_OVERLAPPEDWINDOW, 60, 60, 300, 150, NULL,
                               NULL, instance, NULL);
    CreateWindow("BUTTON", "&Busy", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 80, 60, 24, window,
                 (HMENU)ID_BUSY, instance, NULL);
    CreateWindow("BUTTON", "&Ready", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 80, 80, 60, 24, window,
                 (HMENU)ID_READY, instance, NULL);
    CreateWindow("STATIC", "PAINTICON", WS_CHILD | WS_VISIBLE | SS_ICON, 236, 4, 32, 32, window,
                 (HMENU)104, instance, NULL);
    CreateWindow("BUTTON", "&Chime", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 150, 80, 60, 24, window,
                 (HMENU)ID_CHIME, instance, NULL);
    CreateWindow("BUTTON", "&Work", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 220, 80, 60, 24, window,
                 (HMENU)ID_WORK, instance, NULL);
    CreateWindow("STATIC", "Idle", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 56, 200, 16, window,
                 (HMENU)ID_STATUS, instance, NULL);
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
