// DDESERV.EXE: a DDE server for the platform's DDEML scenarios, service TESTSRV and topic
// TESTTOPIC. Its window's text line (control 100) says what the last transaction was. An
// execute "[ok]" is taken, "[refuse]" is not, and "[wait]" keeps the client waiting behind a
// message box before it is taken.
#include "ddeml.h"
#include "windows.h"

#include <string.h>

// The window and its text line are created first, then DDEML is started, the two string handles
// are made and the service is registered last, so that a connecting client finds g_status and
// g_topic ready. From then on the message loop drives the program: DDEML calls ServerCallback
// while messages are handled, and Show replaces the text line. Destroying the window ends the
// loop, and DDEML is shut down after it.
static DWORD g_instance;
static HSZ g_service;
static HSZ g_topic;
static HWND g_status;

// Joins the two without checking the length: the longest text is 13 characters of "connected on ",
// 99 of detail and the zero, 113 of the 200 bytes.
static void Show(const char* event, const char* detail)
{
    char text[200];
    strcpy(text, event);
    strcat(text, detail);
    SetWindowText(g_status, text);
}

static HDDEDATA CALLBACK ServerCallback(UINT type, UINT, HCONV, HSZ hsz1, HSZ, HDDEDATA data, DWORD,
                                        DWORD)
{
    char text[100] = "";
    switch (type) {
        case XTYP_CONNECT:
            // Equal handles compare as 0, so the result is 1, accept, for this topic and 0,
            // refuse, for another.
            return (HDDEDATA)(uintptr_t)(DdeCmpStringHandles(hsz1, g_topic) == 0);
        case XTYP_CONNECT_CONFIRM:
            DdeQueryString(g_instance, hsz1, text, sizeof text, CP_WINANSI);
            Show("connected on ", text);
            return NULL;
        case XTYP_EXECUTE:
            // At most 99 bytes are copied into the zeroed buffer, so the text ends in a zero even
            // when the client sends none.
            DdeGetData(data, text, sizeof text - 1, 0);
            Show("execute ", text);
            if (strcmp(text, "[refuse]") == 0)
                return (HDDEDATA)DDE_FNOTPROCESSED;
            if (strcmp(text, "[wait]") == 0)
                MessageBox(NULL, "The server is busy.", "DDE server", MB_OK);
            // Any other text is acknowledged as well, not just "[ok]".
            return (HDDEDATA)DDE_FACK;
        case XTYP_DISCONNECT:
            Show("disconnected", "");
            return NULL;
    }
    return NULL;
}

static LRESULT CALLBACK ServerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    WNDCLASS wc;
    MSG msg;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = ServerWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "DdeServer";
    RegisterClass(&wc);
    HWND window = CreateWindow("DdeServer", "DDE server", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                               20, 20, 300, 60, NULL, NULL, instance, NULL);
    g_status = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 280, 20, window,
                            (HMENU)100, instance, NULL);
    ShowWindow(window, show);

    if (DdeInitialize(&g_instance, ServerCallback, 0, 0) != DMLERR_NO_ERROR)
        return 1;
    g_service = DdeCreateStringHandle(g_instance, "TESTSRV", CP_WINANSI);
    g_topic = DdeCreateStringHandle(g_instance, "TESTTOPIC", CP_WINANSI);
    DdeNameService(g_instance, g_service, NULL, DNS_REGISTER);

    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    DdeUninitialize(g_instance);
    return (int)msg.wParam;
}
