/*
 * Shows a program group as a list box in a window owned by the frame. RegisterGroupClass has to
 * succeed and g_frame has to exist before CreateGroupWindow, which makes the window and its list
 * and then has FillGroupWindow load the items. The rows stand in the order of group.items, so a
 * row's number is also the item's index. A row's item data holds its icon handle, which has to be
 * freed before the row goes.
 */
#include "group_windows.h"

#include "item_programs.h"
#include "progman_ids.h"
#include "program_manager.h"
#include "shellapi.h"

namespace {

constexpr int kGroupWidth = 220;
constexpr int kGroupHeight = 70;

TProgramGroup* GroupOf(HWND window)
{
    return reinterpret_cast<TProgramGroup*>(GetWindowPtr(window, 0));
}

// The icon of the item's program (for a document, of the program that opens it), or null for
// the display's plain one.
HICON ItemIcon(const TProgramItem& item)
{
    // With no icon path, C:\VARNOCK\readme.txt and the entry txt=notepad.exe lead to notepad.exe
    // in the Windows directory, if it is there.
    std::string source =
        item.iconPath.empty() ? FindProgramFile(ProgramOf(FirstWord(item.command))) : item.iconPath;
    // A .COM, .BAT or .PIF program ends here without an icon, because only .EXE and .DLL pass.
    if (source.empty() || !IsProgramFile(source))
        return NULL;
    HICON icon = ExtractIcon(g_instance, source.c_str(), static_cast<UINT>(item.iconIndex));
    // ExtractIcon gives 0 for a file without icons and 1 for a file of the wrong kind; neither is
    // a handle to keep or destroy.
    return reinterpret_cast<uintptr_t>(icon) > 1 ? icon : NULL;
}

void ForgetIcons(HWND list)
{
    int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    // A row without an icon holds 0 and is passed over.
    for (int i = 0; i < count; ++i)
        if (LRESULT icon = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0))
            DestroyIcon(reinterpret_cast<HICON>(icon));
}

LRESULT CALLBACK GroupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_COMMAND:
            // wParam is the control's id alone; the notification code comes in the high word of
            // lParam.
            if (wParam == IDC_ITEMS && HIWORD(lParam) == LBN_DBLCLK) {
                TProgramGroup* group = GroupOf(window);
                int chosen = static_cast<int>(
                    SendMessage(GetDlgItem(window, IDC_ITEMS), LB_GETCURSEL, 0, 0));
                if (group && chosen >= 0 && chosen < static_cast<int>(group->items.size()))
                    RunItem(g_frame, group->items[static_cast<std::size_t>(chosen)]);
            }
            return 0;
        case WM_CLOSE:
            // A group closes with Program Manager only.
            return 0;
        case WM_DESTROY:
            // A parent gets WM_DESTROY before its children are destroyed, so the list box can
            // still give up its icons.
            ForgetIcons(GetDlgItem(window, IDC_ITEMS));
            if (TProgramGroup* group = GroupOf(window))
                group->window = NULL;
            return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

bool RegisterGroupClass(HINSTANCE instance)
{
    WNDCLASS wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = GroupWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = kGroupClass;
    return RegisterClass(&wc) != 0;
}

void CreateGroupWindow(TProgramGroup& group, int place)
{
    // Two columns of groups inside the frame's client area, each row a little lower.
    RECT frame;
    GetWindowRect(g_frame, &frame);
    // Place 3 is the right column of the second row: 16 + 240 from the frame's left edge and 24 +
    // 8 from its top.
    int x = frame.left + 16 + (place % 2) * (kGroupWidth + 20);
    int y = frame.top + 24 + (place / 2) * 8;
    group.window = CreateWindow(kGroupClass, group.name.c_str(), WS_OVERLAPPEDWINDOW, x, y,
                                kGroupWidth, kGroupHeight, g_frame, NULL, g_instance, NULL);
    SetWindowPtr(group.window, 0, reinterpret_cast<LRESULT>(&group));
    CreateWindow("LISTBOX", "",
                 WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0,
                 kGroupWidth, kGroupHeight, group.window, (HMENU)IDC_ITEMS, g_instance, NULL);
    FillGroupWindow(group);
    ShowWindow(group.window, SW_SHOWNORMAL);
}

void ShowGroupWindow(TProgramGroup& group)
{
    if (group.window)
        ShowWindow(group.window, SW_SHOWNORMAL);
}

void FillGroupWindow(TProgramGroup& group)
{
    HWND list = GetDlgItem(group.window, IDC_ITEMS);
    if (!list)
        return;
    // LB_RESETCONTENT drops the item data with the rows; after it the old handles could no longer
    // be found.
    ForgetIcons(list);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const TProgramItem& item : group.items) {
        LRESULT index =
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.title.c_str()));
        SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(ItemIcon(item)));
    }
}

void DestroyGroupWindow(TProgramGroup& group)
{
    // DestroyWindow sends WM_DESTROY before it returns, so the group must still exist during this
    // call.
    if (group.window)
        DestroyWindow(group.window);
    group.window = NULL;
}
