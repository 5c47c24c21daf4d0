// Creating, destroying and querying windows.
#include <algorithm>
#include <cstring>

#include "kernel/programs.h"
#include "kernel/scheduler.h"
#include "kernel/session.h"
#include "user/dialog_internal.h"
#include "user/dialog_units.h"
#include "user/menu.h"
#include "user/messages_internal.h"
#include "user/screen.h"
#include "user/window.h"
#include "user/window_class.h"

namespace plat {

namespace {
HWND g_focus = nullptr;

void CopyOut(const std::string& text, LPSTR buffer, int size, int* copied) {
    *copied = 0;
    if (!buffer || size <= 0) return;
    int n = std::min<int>(size - 1, static_cast<int>(text.size()));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    *copied = n;
}

void SendSize(HWND hwnd, WPARAM kind) {
    Window* window = FindWindowRecord(hwnd);
    if (!window) return;
    int width = window->rect.right - window->rect.left, height = window->rect.bottom - window->rect.top;
    SendInternal(hwnd, WM_SIZE, kind, MAKELPARAM(width, height));
}

// Windows puts a maximized window's border beyond the screen's edges: its caption and menu bar
// lie at the top, and its client area fills the rest of the screen.
void Maximize(Window& window) {
    if (window.maximized) return;
    window.restoredRect = window.rect;
    window.maximized = true;
    window.style |= WS_MAXIMIZE;
    int top = FrameOf(window.style).caption + MenuBarHeight(window);
    window.rect = RECT{0, top, kScreenWidth, kScreenHeight};
    SendSize(window.handle, SIZE_MAXIMIZED);
}

void Restore(Window& window) {
    if (!window.maximized) return;
    window.rect = window.restoredRect;
    window.maximized = false;
    window.style &= ~WS_MAXIMIZE;
    SendSize(window.handle, SIZE_RESTORED);
}
}  // namespace

HWND FocusWindow() { return g_focus; }

HWND TopLevelOf(HWND hwnd) {
    Window* window = FindWindowRecord(hwnd);
    while (window && window->IsChild() && window->parent) window = FindWindowRecord(window->parent);
    return window ? window->handle : nullptr;
}

void DestroyTaskWindows(Task* task, TaskEnding ending) {
    std::vector<HWND> topLevel;
    for (Window* window : Windows().All()) {
        if (window->task != task) continue;
        if (ending == TaskEnding::Crashed) {
            // The program's window and dialog procedures may fail again, or throw again out of
            // WM_DESTROY: its windows go without them. A window whose destruction the failure
            // cut short is destroyed afresh.
            window->proc = DefWindowProc;
            if (window->dialog) window->dialog->dialogProc = nullptr;
            window->destroying = false;
        }
        if (!window->IsChild()) topLevel.push_back(window->handle);
    }
    for (HWND hwnd : topLevel) DestroyWindow(hwnd);
}

}  // namespace plat

using namespace plat;

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID param) {
    const WindowClass* cls = FindWindowClass(className, instance);
    if (!cls) return nullptr;
    Window* parent = FindWindowRecord(parentHandle);
    if ((style & WS_CHILD) && !parent) return nullptr;

    Window& window = Windows().Create();
    HWND hwnd = window.handle;
    window.classOwner = cls->owner;
    window.className = cls->name;
    window.proc = cls->info.lpfnWndProc;
    window.text = windowName ? windowName : "";
    window.style = style & ~WS_VISIBLE;
    window.instance = instance;
    window.task = CurrentTask() ? CurrentTask() : (parent ? parent->task : nullptr);
    if (x == CW_USEDEFAULT) x = 40, y = 40;
    if (width == CW_USEDEFAULT) width = 400, height = 300;
    window.rect = RECT{x, y, x + width, y + height};
    if (style & WS_CHILD) {
        window.parent = parentHandle;
        window.id = static_cast<int>(reinterpret_cast<uintptr_t>(menu));
        parent->children.push_back(hwnd);
    } else {
        window.owner = parentHandle ? TopLevelOf(parentHandle) : nullptr;
        // A top-level window's hMenu is its menu bar; without one it gets its class's menu.
        if (menu && FindMenu(menu)) window.menu = menu;
        else if (!cls->menuName.empty()) window.menu = LoadMenu(cls->owner ? cls->owner : instance, cls->menuName.c_str());
        Windows().BringToTop(hwnd);
    }
    window.enabled = !(style & WS_DISABLED);

    CREATESTRUCT create{param, instance, menu, parentHandle, height, width, y, x,
                        static_cast<LONG>(style), windowName, className};
    if (SendInternal(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!FindWindowRecord(hwnd)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    ScreenChanged();
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* window = FindWindowRecord(hwnd);
    if (!window || window->destroying) return FALSE;
    window->destroying = true;
    window->visible = false;

    // Owned windows go first, then the window itself, then its children, as on Windows.
    std::vector<HWND> owned;
    for (Window* other : Windows().All())
        if (!other->IsChild() && other->owner == hwnd) owned.push_back(other->handle);
    for (HWND h : owned) DestroyWindow(h);

    SendInternal(hwnd, WM_DESTROY, 0, 0);
    if ((window = FindWindowRecord(hwnd)) == nullptr) return TRUE;
    std::vector<HWND> children = window->children;
    for (HWND child : children) DestroyWindow(child);
    SendInternal(hwnd, WM_NCDESTROY, 0, 0);

    if ((window = FindWindowRecord(hwnd)) == nullptr) return TRUE;
    if (g_focus == hwnd) g_focus = nullptr;
    if (Window* parent = FindWindowRecord(window->parent)) std::erase(parent->children, hwnd);
    if (window->menu) DestroyMenu(window->menu);
    Windows().Remove(hwnd);
    ScreenChanged();
    // Only now, with the window's last message handled: a library freed while windows of its
    // classes existed goes with the last of them.
    FreeLibrariesKeptForWindows();
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    Window* window = FindWindowRecord(hwnd);
    if (!window) return FALSE;
    BOOL wasVisible = window->visible;
    window->visible = command != SW_HIDE;
    if (!window->IsChild()) {
        if (command == SW_SHOWMAXIMIZED) Maximize(*window);
        else if (command == SW_SHOWNORMAL || command == SW_RESTORE) Restore(*window);
        if ((window = FindWindowRecord(hwnd)) == nullptr) return wasVisible;
    }
    if (window->visible) {
        window->needsPaint = true;
        if (!window->IsChild()) Windows().BringToTop(hwnd);
    }
    ScreenChanged();
    return wasVisible;
}

void UpdateWindow(HWND hwnd) {
    Window* window = FindWindowRecord(hwnd);
    if (window && window->needsPaint && window->visible) SendInternal(hwnd, WM_PAINT, 0, 0);
}

void InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    if (Window* window = FindWindowRecord(hwnd)) {
        window->needsPaint = true;
        if (window->task) TheScheduler().Wake(window->task);
    }
}

BOOL IsWindow(HWND hwnd) { return FindWindowRecord(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
    Window* window = FindWindowRecord(hwnd);
    return window && window->visible;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* window = FindWindowRecord(hwnd);
    return window && window->enabled;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* window = FindWindowRecord(hwnd);
    if (!window) return FALSE;
    BOOL wasDisabled = !window->enabled;
    if (window->enabled != (enable != FALSE)) {
        window->enabled = enable != FALSE;
        SendInternal(hwnd, WM_ENABLE, enable, 0);
        ScreenChanged();
    }
    return wasDisabled;
}

HWND SetFocus(HWND hwnd) {
    HWND previous = g_focus;
    if (hwnd == previous) return previous;
    if (hwnd && !FindWindowRecord(hwnd)) return nullptr;
    g_focus = hwnd;
    if (previous) SendInternal(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && g_focus == hwnd) {
        // A dialog remembers which of its controls had the focus last.
        Window* window = FindWindowRecord(hwnd);
        for (Window* up = window; up && up->parent; up = FindWindowRecord(up->parent)) {
            if (Window* parent = FindWindowRecord(up->parent); parent && parent->dialog) {
                parent->dialog->lastFocus = up->handle;
                FollowFocusWithDefaultButton(parent->handle, up->handle);
                break;
            }
        }
        SendInternal(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    ScreenChanged();
    return previous;
}

HWND GetFocus() { return g_focus; }

HWND GetActiveWindow() {
    Window* active = Windows().Active();
    return active ? active->handle : nullptr;
}

HWND GetParent(HWND hwnd) {
    Window* window = FindWindowRecord(hwnd);
    if (!window) return nullptr;
    return window->IsChild() ? window->parent : window->owner;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* window = FindWindowRecord(dialog);
    if (!window) return nullptr;
    for (HWND child : window->children)
        if (Window* c = FindWindowRecord(child); c && c->id == id) return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* window = FindWindowRecord(hwnd);
    return window ? window->id : 0;
}

void GetClientRect(HWND hwnd, LPRECT rect) {
    Window* window = FindWindowRecord(hwnd);
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    if (window) *rect = RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
}

void GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* window = FindWindowRecord(hwnd);
    if (rect && window) *rect = window->rect;
}

void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    Window* window = FindWindowRecord(hwnd);
    if (!window) return;
    bool resized = window->rect.right - window->rect.left != width || window->rect.bottom - window->rect.top != height;
    window->rect = RECT{x, y, x + width, y + height};
    ScreenChanged();
    if (resized) SendSize(hwnd, SIZE_RESTORED);
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    return static_cast<int>(SendInternal(hwnd, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendInternal(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

void SetWindowText(HWND hwnd, LPCSTR text) { SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")); }

namespace {
// A dialog's DWL_ values are one set, whichever of SetWindowLong and SetWindowPtr writes them.
bool IsDialogValue(const Window& window, int index) {
    return window.dialog && (index == DWL_MSGRESULT || index == DWL_USER);
}

// Values that are code addresses, which a LONG cannot hold on this host: programs reach them
// with GetWindowPtr and SetWindowPtr.
bool IsProcedure(const Window& window, int index) {
    return index == GWL_WNDPROC || (window.dialog && index == DWL_DLGPROC);
}
}  // namespace

LONG GetWindowLong(HWND hwnd, int index) {
    Window* window = FindWindowRecord(hwnd);
    if (!window || IsProcedure(*window, index)) return 0;
    if (index == GWL_STYLE) return static_cast<LONG>(window->style | (window->visible ? WS_VISIBLE : 0));
    if (IsDialogValue(*window, index)) return static_cast<LONG>(GetWindowPtr(hwnd, index));
    auto it = window->slots.find(index);
    return it == window->slots.end() ? 0 : static_cast<LONG>(it->second);
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* window = FindWindowRecord(hwnd);
    if (!window || IsProcedure(*window, index)) return 0;
    LONG previous = GetWindowLong(hwnd, index);
    if (index == GWL_STYLE) {
        window->style = static_cast<DWORD>(value) & ~WS_VISIBLE;
        ScreenChanged();
    } else if (IsDialogValue(*window, index)) {
        SetWindowPtr(hwnd, index, value);
    } else {
        window->slots[index] = value;
    }
    return previous;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* window = FindWindowRecord(hwnd);
    if (!window) return 0;
    if (index == GWW_ID) return static_cast<WORD>(window->id);
    if (index == GWW_HINSTANCE) return static_cast<WORD>(reinterpret_cast<uintptr_t>(window->instance));
    if (index == GWW_HWNDPARENT) return static_cast<WORD>(reinterpret_cast<uintptr_t>(GetParent(hwnd)));
    auto it = window->slots.find(index);
    return it == window->slots.end() ? 0 : static_cast<WORD>(it->second);
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* window = FindWindowRecord(hwnd);
    if (!window) return 0;
    WORD previous = GetWindowWord(hwnd, index);
    if (index == GWW_ID) window->id = value;
    else window->slots[index] = value;
    return previous;
}

LRESULT GetWindowPtr(HWND hwnd, int index) {
    Window* window = FindWindowRecord(hwnd);
    if (!window) return 0;
    if (index == GWL_WNDPROC) return reinterpret_cast<LRESULT>(window->proc);
    if (window->dialog && index == DWL_DLGPROC) return reinterpret_cast<LRESULT>(window->dialog->dialogProc);
    auto it = window->slots.find(0x10000 + index);
    return it == window->slots.end() ? 0 : it->second;
}

LRESULT SetWindowPtr(HWND hwnd, int index, LRESULT value) {
    Window* window = FindWindowRecord(hwnd);
    if (!window) return 0;
    LRESULT previous = GetWindowPtr(hwnd, index);
    if (index == GWL_WNDPROC) {
        // Subclassing: messages go to the new procedure, which passes on what it leaves to the
        // previous one with CallWindowProc.
        window->proc = reinterpret_cast<WNDPROC>(value);
    } else if (window->dialog && index == DWL_DLGPROC) {
        window->dialog->dialogProc = reinterpret_cast<DLGPROC>(value);
    } else {
        window->slots[0x10000 + index] = value;
    }
    return previous;
}

WNDPROC GetWindowProc(HWND hwnd) {
    Window* window = FindWindowRecord(hwnd);
    return window ? window->proc : nullptr;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
    Window* window = FindWindowRecord(hwnd);
    if (!window) return nullptr;
    WNDPROC previous = window->proc;
    window->proc = proc;
    return previous;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindowRecord(hwnd);
    if (!window) return 0;
    switch (message) {
    case WM_SETTEXT:
        StoreText(hwnd, lParam ? reinterpret_cast<const char*>(lParam) : "");
        return TRUE;
    case WM_GETTEXT: {
        int copied;
        CopyOut(window->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam), &copied);
        return copied;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) SendInternal(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return 0;
    }
}
