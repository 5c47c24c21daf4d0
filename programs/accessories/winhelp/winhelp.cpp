// WINHELP.EXE: shows a help file (see README.md): the list of its topics and the text of one,
// starting with the contents topic. The platform's WinHelp starts it with the help file's
// path and posts it WM_WINHELP for the requests that come while it runs.
#include "dos.h"
#include "help_file.h"
#include "windows.h"
#include "winhelp_ids.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

static const char kCaption[] = "WinHelp";

static UINT g_helpMessage;  // WM_WINHELP, registered by name
static HWND g_window;
static THelpFile g_help;
static char g_helpPath[128];        // the full DOS path of the file shown
static int g_shown = -1;            // the topic shown
static std::vector<int> g_history;  // the topics shown before it, for Back

static const std::size_t kLongestHistory = 50;

static void Report(HWND owner, const char* format, const char* file, const char* detail)
{
    char name[128];
    char text[400];
    std::snprintf(name, sizeof name, "%s", file);
    for (char* c = name; *c; ++c)
        *c = (char)std::toupper((unsigned char)*c);
    std::snprintf(text, sizeof text, format, name, detail);
    MessageBox(owner, text, kCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Reads and checks the help file; on failure tells the person why and leaves the help shown
// so far as it was.
static bool LoadHelpFile(HWND owner, const char* path)
{
    char fullPath[128];
    std::string text, problem;
    char chunk[512];
    std::size_t count;
    dos::FILE* file;
    THelpFile help;

    if (!*path) {
        MessageBox(owner, "WinHelp needs the name of the help file to show.", kCaption,
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!dos::_fullpath(fullPath, path, sizeof fullPath) || dos::access(fullPath, 0) != 0) {
        Report(owner, "The help file %s cannot be found.", path, "");
        return false;
    }
    if ((file = dos::fopen(fullPath, "rt")) == NULL) {
        Report(owner, "The help file %s cannot be opened.", path, "");
        return false;
    }
    while ((count = dos::fread(chunk, 1, sizeof chunk, file)) > 0 &&
           text.size() <= kLargestHelpFile)
        text.append(chunk, count);
    bool failed = dos::ferror(file) != 0;
    dos::fclose(file);
    if (failed) {
        Report(owner, "The help file %s cannot be read.", path, "");
        return false;
    }
    if (!ParseHelpFile(text, help, &problem)) {
        Report(owner, "%s is not a help file that WinHelp can show: %s.", path, problem.c_str());
        return false;
    }
    g_help = std::move(help);
    std::strcpy(g_helpPath, fullPath);
    return true;
}

static bool IsShownFile(const char* path)
{
    char fullPath[128];
    return dos::_fullpath(fullPath, path, sizeof fullPath) && strcasecmp(fullPath, g_helpPath) == 0;
}

static void ShowTopic(int topic, bool remember)
{
    if (topic < 0 || topic >= (int)g_help.topics.size())
        return;
    SendDlgItemMessage(g_window, IDC_TOPICS, LB_SETCURSEL, topic, 0);
    if (topic == g_shown)
        return;
    if (remember && g_shown >= 0) {
        if (g_history.size() == kLongestHistory)
            g_history.erase(g_history.begin());
        g_history.push_back(g_shown);
    }
    g_shown = topic;
    SetDlgItemText(g_window, IDC_TOPIC_TITLE, g_help.topics[topic].title.c_str());
    SetDlgItemText(g_window, IDC_TOPIC_TEXT, g_help.topics[topic].text.c_str());
    EnableWindow(GetDlgItem(g_window, IDC_BACK), !g_history.empty());
}

// Fills the window from the help file just loaded and shows its contents topic.
static void ShowHelpFile()
{
    SetWindowText(g_window, g_help.title.c_str());
    SendDlgItemMessage(g_window, IDC_TOPICS, LB_RESETCONTENT, 0, 0);
    for (const THelpTopic& topic : g_help.topics)
        SendDlgItemMessage(g_window, IDC_TOPICS, LB_ADDSTRING, 0, (LPARAM)topic.title.c_str());
    g_history.clear();
    g_shown = -1;
    ShowTopic(0, false);
}

static void GoBack()
{
    if (g_history.empty())
        return;
    int topic = g_history.back();
    g_history.pop_back();
    ShowTopic(topic, false);
}

static void Close()
{
    DestroyWindow(g_window);
    PostQuitMessage(0);
}

// A request from the platform's WinHelp while the window is open.
static void TakeRequest(UINT command, const char* path)
{
    if (IsShownFile(path)) {
        if (command == HELP_QUIT) {
            Close();
            return;
        }
        ShowWindow(g_window, SW_SHOWNORMAL);
        ShowTopic(0, true);
        return;
    }
    if (command == HELP_QUIT)
        return;
    ShowWindow(g_window, SW_SHOWNORMAL);
    if (LoadHelpFile(g_window, path))
        ShowHelpFile();
}

BOOL CALLBACK HelpProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_helpMessage && g_helpMessage != 0) {
        TakeRequest((UINT)wParam, lParam ? (const char*)lParam : "");
        return TRUE;
    }
    switch (message) {
        case WM_INITDIALOG:
            g_window = dialog;
            ShowHelpFile();
            return TRUE;
        case WM_COMMAND:
            switch (wParam) {
                case IDC_TOPICS:
                    if (HIWORD(lParam) == LBN_DBLCLK)
                        ShowTopic((int)SendDlgItemMessage(dialog, IDC_TOPICS, LB_GETCURSEL, 0, 0),
                                  true);
                    break;
                case IDC_OPEN:
                    ShowTopic((int)SendDlgItemMessage(dialog, IDC_TOPICS, LB_GETCURSEL, 0, 0),
                              true);
                    break;
                case IDC_CONTENTS:
                    ShowTopic(0, true);
                    break;
                case IDC_BACK:
                    GoBack();
                    break;
                case IDCANCEL:
                    Close();
                    break;
            }
            return TRUE;
    }
    return FALSE;
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    char path[128];
    MSG msg;

    g_helpMessage = RegisterWindowMessage("WM_WINHELP");
    // The file is the first word of the command line.
    if (std::sscanf(commandLine, "%127s", path) != 1)
        path[0] = 0;
    if (!LoadHelpFile(NULL, path))
        return 1;
    if (!CreateDialog(instance, "WINHELP", NULL, HelpProc))
        return 1;
    ShowWindow(g_window, show);
    while (GetMessage(&msg, NULL, 0, 0)) {
        if (!IsWindow(g_window) || !IsDialogMessage(g_window, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return (int)msg.wParam;
}
