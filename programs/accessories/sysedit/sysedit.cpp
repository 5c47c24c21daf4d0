// SYSEDIT.EXE, the System Configuration Editor: AUTOEXEC.BAT, CONFIG.SYS, WIN.INI and
// SYSTEM.INI, each in a window of its own with the File menu's Save and Exit. Save keeps the
// file's previous version beside it as NAME.SYD. Started maximized, the four windows share the
// screen; otherwise they lie cascaded, SYSTEM.INI's in front. A file that does not exist gets
// an empty window, and Save makes it.
#include "dos.h"
#include "sysedit_ids.h"
#include "text_file.h"
#include "windows.h"

#include <cstdio>
#include <cstring>
#include <string>

static const char kClass[] = "SysEdit";
static const char kTitle[] = "System Configuration Editor";

struct TFileWindow {
    char path[144];
    HWND window;
    HWND edit;
    std::string bytes;  // as last read or saved, kept by a save where the text was not changed
};

static const int kFiles = 4;
static TFileWindow g_files[kFiles];
static int g_open;  // the windows not yet closed
static HINSTANCE g_instance;

static TFileWindow* FileOf(HWND window)
{
    for (TFileWindow& file : g_files)
        if (file.window == window)
            return &file;
    return NULL;
}

static void Tell(const char* format, const char* path)
{
    char text[1024];
    std::snprintf(text, sizeof text, format, path);
    MessageBox(GetActiveWindow(), text, kTitle, MB_OK | MB_ICONEXCLAMATION);
}

static std::string TextOf(const TFileWindow& file)
{
    int length = GetWindowTextLength(file.edit);
    std::string text((std::size_t)length + 1, '\0');
    text.resize((std::size_t)GetWindowText(file.edit, &text[0], length + 1));
    return text;
}

static bool Save(TFileWindow& file)
{
    std::string bytes = BytesToSave(file.bytes, TextOf(file));
    switch (SaveTextFile(file.path, bytes, "SYD")) {
        case SaveResult::Saved:
            file.bytes.swap(bytes);
            SendMessage(file.edit, EM_SETMODIFY, FALSE, 0);
            return true;
        case SaveResult::ReadOnly:
            Tell("%s is a read-only file: it cannot be saved.\n\nThe file is as it was.",
                 file.path);
            return false;
        case SaveResult::CannotWrite:
            Tell(
                "The text of %s cannot be written to the disk; it may be full.\n\nThe file is as "
                "it was.",
                file.path);
            return false;
        case SaveResult::Waiting:
            Tell(
                "An earlier save of %s was cut short and could not be finished yet: it cannot be "
                "saved now.\n\nThe file "
                "is as it was.",
                file.path);
            return false;
        default:
            Tell(
                "The text of %s was written but cannot be put in place of the file.\n\nThe file is "
                "as it was.",
                file.path);
            return false;
    }
}

// Asks about changes not saved; true when the window may close.
static bool MayClose(TFileWindow& file)
{
    if (!SendMessage(file.edit, EM_GETMODIFY, 0, 0))
        return true;
    char question[300];
    std::snprintf(question, sizeof question, "The text of %s has changed.\n\nSave the changes?",
                  file.path);
    switch (MessageBox(file.window, question, kTitle, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            return Save(file);
        case IDNO:
            return true;
        default:
            return false;
    }
}

// Exit: every window with changes asks first; Cancel in any of them keeps all open.
static void ExitAll()
{
    for (TFileWindow& file : g_files)
        if (file.window && !MayClose(file))
            return;
    for (TFileWindow& file : g_files)
        if (file.window)
            DestroyWindow(file.window);
}

static LRESULT CALLBACK FileWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TFileWindow* file = FileOf(window);
    switch (message) {
        case WM_CREATE: {
            const CREATESTRUCT* create = (const CREATESTRUCT*)lParam;
            RECT client;
            GetClientRect(window, &client);
            // The control is made with the file's text, which it then keeps.
            HWND edit = CreateWindow(
                "EDIT", (const char*)create->lpCreateParams,
                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                    ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
                0, 0, client.right, client.bottom, window, (HMENU)IDC_TEXT, g_instance, NULL);
            if (!edit)
                return -1;
            SendMessage(edit, EM_LIMITTEXT, 0x7FFFFFFF, 0);
            return 0;
        }
        case WM_SIZE:
            MoveWindow(GetDlgItem(window, IDC_TEXT), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFOCUS:
            SetFocus(GetDlgItem(window, IDC_TEXT));
            return 0;
        case WM_COMMAND:
            if (wParam == IDM_SAVE && file)
                Save(*file);
            else if (wParam == IDM_EXIT)
                ExitAll();
            return 0;
        case WM_CLOSE:
            if (!file || MayClose(*file))
                DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            if (file) {
                file->window = file->edit = NULL;
                if (--g_open == 0)
                    PostQuitMessage(0);
            }
            return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// The client area of the index-th window: a quarter of the screen each when maximized, else
// cascaded down from the top left by a caption's height.
static RECT Placement(int index, int show)
{
    int frame = GetSystemMetrics(SM_CXFRAME),
        top = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU);
    RECT client;
    if (show == SW_SHOWMAXIMIZED) {
        int width = GetSystemMetrics(SM_CXSCREEN) / 2, height = GetSystemMetrics(SM_CYSCREEN) / 2;
        int x = index % 2 * width, y = index / 2 * height;
        client.left = x + frame;
        client.top = y + frame + top;
        client.right = x + width - frame;
        client.bottom = y + height - frame;
    } else {
        int step = GetSystemMetrics(SM_CYCAPTION);
        client.left = 24 + index * step + frame;
        client.top = 16 + index * step + frame + top;
        client.right = client.left + 440;
        client.bottom = client.top + 260;
    }
    return client;
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    g_instance = instance;
    WNDCLASS wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = FileWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = kClass;
    if (!RegisterClass(&wc))
        return 1;

    char windows[128];
    GetWindowsDirectory(windows, sizeof windows);
    std::strcpy(g_files[0].path, "C:\\AUTOEXEC.BAT");
    std::strcpy(g_files[1].path, "C:\\CONFIG.SYS");
    std::snprintf(g_files[2].path, sizeof g_files[2].path, "%s\\WIN.INI", windows);
    std::snprintf(g_files[3].path, sizeof g_files[3].path, "%s\\SYSTEM.INI", windows);

    for (int i = 0; i < kFiles; ++i) {
        TFileWindow& file = g_files[i];
        ReadResult read = ReadFileBytes(file.path, file.bytes);
        if (read != ReadResult::Read)
            file.bytes.clear();
        std::string text = EditableText(file.bytes);
        if (read != ReadResult::Read && read != ReadResult::Missing) {
            Tell("%s cannot be read; the System Configuration Editor leaves it out.", file.path);
            continue;
        }
        RECT at = Placement(i, show);
        // Each window gets a menu of its own, which goes with it.
        file.window =
            CreateWindow(kClass, file.path, WS_OVERLAPPEDWINDOW, at.left, at.top,
                         at.right - at.left, at.bottom - at.top, NULL,
                         LoadMenu(instance, "SysEditMenu"), instance, (LPVOID)text.c_str());
        if (!file.window)
            continue;
        file.edit = GetDlgItem(file.window, IDC_TEXT);
        ++g_open;
        ShowWindow(file.window, SW_SHOWNORMAL);
        UpdateWindow(file.window);
        SetFocus(file.edit);
    }
    if (g_open == 0)
        return 0;

    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
