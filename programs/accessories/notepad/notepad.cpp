// NOTEPAD.EXE: one text file in an edit control that fills the window, with the File menu's
// Save, Print and Exit. Its command line, trimmed, is the name of the file, whatever it holds
// (spaces included), relative to its current directory; without one it starts untitled, and
// Save stays grayed.
#include "notepad.h"

#include "dos.h"
#include "notepad_ids.h"
#include "text_file.h"

#include <cstdio>
#include <cstring>
#include <string>

const char kNotepad[] = "Notepad";

HWND g_window;
HWND g_edit;

static const char kClass[] = "Notepad";
// A file of this size or more loads and saves under the hourglass.
static const std::size_t kBusyBytes = 256 * 1024;

static HINSTANCE g_instance;
static char g_path[144];     // the file's full DOS path; empty when untitled
static std::string g_text;   // the file's text as shown, until the edit control is made with it
static std::string g_bytes;  // the file's bytes as last read or saved, which a save keeps where
                             // the text was not changed

static void Tell(const char* format, const char* path, UINT icon)
{
    char text[1024];
    std::snprintf(text, sizeof text, format, path);
    MessageBox(g_window, text, kNotepad, MB_OK | icon);
}

static const char* FileName(const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

static void SetCaption()
{
    char caption[160];
    std::snprintf(caption, sizeof caption, "Notepad - %s",
                  *g_path ? FileName(g_path) : "(Untitled)");
    SetWindowText(g_window, caption);
}

std::string EditText()
{
    int length = GetWindowTextLength(g_edit);
    std::string text((std::size_t)length + 1, '\0');
    text.resize((std::size_t)GetWindowText(g_edit, &text[0], length + 1));
    return text;
}

// The file that the command line names, read into g_text. False when Notepad is to end: the
// file cannot be read, or it does not exist and the person does not want it made.
static bool OpenFile(const char* commandLine)
{
    std::string name = commandLine;
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    std::size_t first = name.find_first_not_of(" \t");
    name.erase(0, first == std::string::npos ? name.size() : first);
    if (name.empty())
        return true;

    char path[sizeof g_path];
    if (!dos::_fullpath(path, name.c_str(), sizeof path)) {
        Tell("Notepad cannot find the file %s: it is not a valid file name.", name.c_str(),
             MB_ICONEXCLAMATION);
        return false;
    }
    HCURSOR previous = NULL;
    bool busy = false;
    dos::find_t entry;
    if (dos::_dos_findfirst(path, dos::_A_NORMAL | dos::_A_RDONLY | dos::_A_HIDDEN | dos::_A_SYSTEM,
                            &entry) == 0 &&
        (std::size_t)entry.size >= kBusyBytes) {
        previous = SetCursor(LoadCursor(NULL, IDC_WAIT));
        busy = true;
    }
    ReadResult read = ReadFileBytes(path, g_bytes);
    if (read == ReadResult::Read)
        g_text = EditableText(g_bytes);
    if (busy)
        SetCursor(previous);
    switch (read) {
        case ReadResult::Read:
            std::strcpy(g_path, path);
            return true;
        case ReadResult::Missing:
            char question[300];
            std::snprintf(question, sizeof question,
                          "Notepad cannot find the file %s.\n\nCreate it as a new, empty file?",
                          path);
            if (MessageBox(NULL, question, kNotepad, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
            std::strcpy(g_path, path);
            return true;
        default:
            Tell("Notepad cannot read the file %s.", path, MB_ICONEXCLAMATION);
            return false;
    }
}

// Saves the text over the file; true when it is on the disk.
static bool Save()
{
    std::string text = EditText();
    HCURSOR previous = NULL;
    bool busy = text.size() >= kBusyBytes;
    if (busy)
        previous = SetCursor(LoadCursor(NULL, IDC_WAIT));
    std::string bytes = BytesToSave(g_bytes, text);
    SaveResult saved = SaveTextFile(g_path, bytes);
    if (busy)
        SetCursor(previous);
    switch (saved) {
        case SaveResult::Saved:
            g_bytes.swap(bytes);
            SendMessage(g_edit, EM_SETMODIFY, FALSE, 0);
            return true;
        case SaveResult::ReadOnly:
            Tell("%s is a read-only file: Notepad cannot save it.\n\nThe file is as it was.",
                 g_path, MB_ICONEXCLAMATION);
            return false;
        case SaveResult::CannotWrite:
            Tell(
                "Notepad cannot write the text of %s to the disk; it may be full.\n\nThe file is "
                "as it was.",
                g_path, MB_ICONEXCLAMATION);
            return false;
        case SaveResult::Waiting:
            Tell(
                "An earlier save of %s was cut short and could not be finished yet: Notepad cannot "
                "save it now.\n\nThe "
                "file is as it was.",
                g_path, MB_ICONEXCLAMATION);
            return false;
        default:
            Tell(
                "Notepad wrote the text of %s but cannot put it in place of the file.\n\nThe file "
                "is as it was.",
                g_path, MB_ICONEXCLAMATION);
            return false;
    }
}

// Asks about changes not saved; true when the window may close.
static bool MayClose()
{
    if (!SendMessage(g_edit, EM_GETMODIFY, 0, 0))
        return true;
    if (!*g_path)
        return MessageBox(g_window,
                          "The text has no file to be saved in.\n\nClose Notepad and lose it?",
                          kNotepad, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
    char question[300];
    std::snprintf(question, sizeof question, "The text of %s has changed.\n\nSave the changes?",
                  g_path);
    switch (MessageBox(g_window, question, kNotepad, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            return Save();
        case IDNO:
            return true;
        default:
            return false;
    }
}

static LRESULT CALLBACK NotepadProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_CREATE: {
            RECT client;
            GetClientRect(window, &client);
            // The control is made with the file's text, which it then keeps; Notepad's copy goes.
            g_edit = CreateWindow(
                "EDIT", g_text.c_str(),
                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                    ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
                0, 0, client.right, client.bottom, window, (HMENU)IDC_TEXT, g_instance, NULL);
            std::string().swap(g_text);
            if (!g_edit)
                return -1;
            SendMessage(g_edit, EM_LIMITTEXT, 0x7FFFFFFF, 0);
            if (!*g_path)
                EnableMenuItem(GetMenu(window), IDM_SAVE, MF_BYCOMMAND | MF_GRAYED);
            return 0;
        }
        case WM_SIZE:
            MoveWindow(g_edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFOCUS:
            SetFocus(g_edit);
            return 0;
        case WM_COMMAND:
            switch (wParam) {
                case IDM_SAVE:
                    if (*g_path)
                        Save();
                    return 0;
                case IDM_PRINT:
                    PrintText();
                    return 0;
                case IDM_EXIT:
                    SendMessage(window, WM_CLOSE, 0, 0);
                    return 0;
            }
            break;
        case WM_CLOSE:
            if (MayClose())
                DestroyWindow(window);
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
    g_instance = instance;
    // Every instance registers the class: here a class belongs to the instance that made it.
    WNDCLASS wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = NotepadProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszMenuName = "NotepadMenu";
    wc.lpszClassName = kClass;
    if (!RegisterClass(&wc))
        return 1;

    if (!OpenFile(commandLine))
        return 0;
    g_window =
        CreateWindow(kClass, "", WS_OVERLAPPEDWINDOW, 60, 50, 480, 320, NULL, NULL, instance, NULL);
    if (!g_window)
        return 1;
    SetCaption();
    ShowWindow(g_window, show);
    UpdateWindow(g_window);
    SetFocus(g_edit);

    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
