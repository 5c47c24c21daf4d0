// The installer's start, its main window with the Install and Exit buttons, and the wait window
// shown while the installation runs.
#include "install.h"

// Each button is given its number through the menu argument of CreateWindow and sends it back in
// wParam of WM_COMMAND, so the two must stay different.
#define IDC_EXIT 10
#define IDC_INSTALL 20

// Must be set before the main window is created: WM_CREATE arrives while CreateWindow is still
// running and makes the buttons with it.
HINSTANCE hInst;

// Kept as they are made; nothing reads them later.
static HWND hExitButton;
static HWND hInstallButton;
static HWND hWaitWnd;

WINAPI_EXPORT LRESULT CALLBACK MAINWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
WINAPI_EXPORT LRESULT CALLBACK WAITWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

static BOOL RegisterInstallClass(HINSTANCE hInstance, LPCSTR lpszClassName, WNDPROC lpfnWndProc,
                                 UINT style)
{
    WNDCLASS wc;

    wc.style = style;
    wc.lpfnWndProc = lpfnWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    // A system colour passed in place of a brush needs 1 added to its index: COLOR_WINDOW is 5, so
    // 6 is stored.
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = lpszClassName;
    return RegisterClass(&wc) != 0;
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine,
                                 int nCmdShow)
{
    MSG msg;
    HWND hWnd;

    // A second copy stops here, before it registers a class or makes a window.
    if (hPrevInstance) {
        MessageBox(NULL, "Varnock install is already running.", "Install", MB_OK);
        return 0;
    }
    hInst = hInstance;
    if (!RegisterInstallClass(hInstance, "install", MAINWNDPROC,
                              CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_SAVEBITS))
        return 0;
    // Registered at the start although the wait window comes later, so a failure ends the program
    // before anything is installed.
    if (!RegisterInstallClass(hInstance, "WaitWindow", WAITWNDPROC, CS_VREDRAW | CS_HREDRAW))
        return 0;

    // A caption and a system menu, no sizing border, no minimize or maximize box; 0x0080 is a
    // bit of the low word that an overlapped window does not use.
    hWnd = CreateWindow("install", "Varnock Installation", WS_CAPTION | WS_SYSMENU | 0x0080L,
                        CW_USEDEFAULT, CW_USEDEFAULT, 270, 150, NULL, NULL, hInstance, NULL);
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // WM_QUIT brings the value given to PostQuitMessage, which is 0 throughout this file, so the
    // exit code does not tell whether the installation succeeded.
    return (int)msg.wParam;
}

// Install: the wait window is painted before the work starts, the hourglass shows while it
// runs, and the program ends afterwards whatever the outcome.
static void InstallButton(HWND hWnd)
{
    HCURSOR hOldCursor;
    int Result;

    hWaitWnd = CreateWindow("WaitWindow", "Please wait...", WS_DLGFRAME, CW_USEDEFAULT,
                            CW_USEDEFAULT, 200, 100, NULL, NULL, hInst, NULL);
    ShowWindow(hWaitWnd, SW_SHOW);
    // Sends WM_PAINT straight to WAITWNDPROC. Left to the message loop, the text would not appear
    // until RunInstallation returned or showed a message box.
    UpdateWindow(hWaitWnd);

    hOldCursor = SetCursor(LoadCursor(NULL, IDC_WAIT));
    Result = RunInstallation();
    SetCursor(hOldCursor);

    // The phase that failed has already shown its own message; this one only announces the end.
    if (Result != 0)
        MessageBox(hWnd, "An error has occurred, quitting install.", "ERROR", MB_OK);
    PostQuitMessage(0);
}

LRESULT CALLBACK MAINWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PAINTSTRUCT ps;
    HDC hDC;

    switch (message) {
        case WM_CREATE:
            hExitButton = CreateWindow("BUTTON", "Exit", WS_CHILD | WS_VISIBLE, 10, 75, 100, 30,
                                       hWnd, (HMENU)IDC_EXIT, hInst, NULL);
            ShowWindow(hExitButton, SW_SHOW);
            hInstallButton = CreateWindow("BUTTON", "Install", WS_CHILD | WS_VISIBLE, 150, 75, 100,
                                          30, hWnd, (HMENU)IDC_INSTALL, hInst, NULL);
            ShowWindow(hInstallButton, SW_SHOW);
            return 0;

        case WM_COMMAND:
            // Where the notification code shares wParam with the identifier, a click still
            // matches, because BN_CLICKED is 0.
            switch (wParam) {
                case IDC_EXIT:
                    PostQuitMessage(0);
                    return 0;
                case IDC_INSTALL:
                    InstallButton(hWnd);
                    return 1;
                default:
                    return 0;
            }

        case WM_PAINT:
            // BeginPaint marks the window as painted; without it Windows would keep sending
            // WM_PAINT.
            hDC = BeginPaint(hWnd, &ps);
            // The last argument is the number of characters drawn and must change with the text.
            // An escaped backslash counts once, which gives 29 for the line with the directory.
            TextOut(hDC, 15, 5, "Click on Install to:", 20);
            TextOut(hDC, 25, 20, "-Create C:\\VARNOCK directory.", 29);
            TextOut(hDC, 25, 35, "-Copy files to that directory.", 30);
            TextOut(hDC, 25, 50, "-Create icons in program manager.", 33);
            EndPaint(hWnd, &ps);
            return 0;

        // Closing from the system menu arrives here through DefWindowProc, which destroys the
        // window; the quit message then ends the loop in WinMain.
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

LRESULT CALLBACK WAITWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PAINTSTRUCT ps;
    HDC hDC;
    RECT rect;

    switch (message) {
        case WM_PAINT:
            hDC = BeginPaint(hWnd, &ps);
            GetClientRect(hWnd, &rect);
            // With -1 DrawText finds the length itself, and DT_VCENTER takes effect only together
            // with DT_SINGLELINE.
            DrawText(hDC, "Copying files...Please Wait.", -1, &rect,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            EndPaint(hWnd, &ps);
            return 0;

        // Destroying the wait window would end the whole program too; InstallButton leaves it open
        // and posts the quit itself.
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}
