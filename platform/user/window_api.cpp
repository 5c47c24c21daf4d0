// Creating, destroying and querying windows.
#include "user/window_api.h"

#include "kernel/programs.h"
#include "kernel/scheduler.h"
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "user/dialog_internal.h"
#include "user/dialog_units.h"
#include "user/focus.h"
#include "user/menu.h"
#include "user/messages_internal.h"
#include "user/screen.h"
#include "user/window.h"
#include "user/window_class.h"
#include "user/window_manager.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {
// Copies as much of the text as fits in front of a terminating zero and reports the count without
// that zero: ten characters into a buffer of 4 give three characters, the zero and *copied == 3.
// With a null buffer or a size of 0 or less nothing is written and *copied is 0.
void CopyOut(const std::string& text, LPSTR buffer, int size, int* copied)
{
    *copied = 0;
    if (!buffer || size <= 0)
        return;
    int n = std::min<int>(size - 1, static_cast<int>(text.size()));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    *copied = n;
}

}  // namespace

// Works in two passes: the first prepares the task's records and collects its top-level handles,
// the second destroys those windows. Children are not collected, since DestroyWindow takes them
// along with their parent.
void DestroyTaskWindows(Task* task, TaskEnding ending)
{
    std::vector<HWND> topLevel;
    for (Window* window : Windows().All()) {
        if (window->task != task)
            continue;
        if (ending == TaskEnding::Crashed) {
            // The program's window and dialog procedures may fail again, or throw again out of
            // WM_DESTROY: its windows go without them. A window whose destruction the failure
            // cut short is destroyed afresh.
            window->proc = DefWindowProc;
            if (window->dialog)
                window->dialog->dialogProc = nullptr;
            // DestroyWindow refuses a window that has this flag set, so a flag left over from the
            // failure would make the second pass skip the window.
            window->destroying = false;
        }
        if (!window->IsChild())
            topLevel.push_back(window->handle);
    }
    // Handles are kept rather than pointers, because destroying one window also destroys those it
    // owns. For a handle that has already gone, DestroyWindow just returns FALSE.
    for (HWND hwnd : topLevel)
        DestroyWindow(hwnd);
}

}  // namespace plat

using namespace plat;

// Builds the record, links it to its parent or owner, and only then sends WM_CREATE, places the
// client area and shows the window. The result is null for an unknown class, for a child without a
// parent, for a WM_CREATE that answers -1 and for a window that was destroyed along the way.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID param)
{
    PLAT_REQUIRE_SESSION_LOCK();
    const WindowClass* cls = FindWindowClass(className, instance);
    if (!cls)
        return nullptr;
    Window* parent = FindWindowRecord(parentHandle);
    if ((style & WS_CHILD) && !parent)
        return nullptr;

    Window& window = Windows().Create();
    HWND hwnd = window.handle;
    window.classOwner = cls->owner;
    window.className = cls->name;
    window.proc = cls->info.lpfnWndProc;
    window.text = windowName ? windowName : "";
    // Visibility is kept in the visible flag alone, and GetWindowLong puts the bit back when asked
    // for the style. The window therefore stays hidden through WM_CREATE, until ShowWindow at the
    // end.
    window.style = style & ~WS_VISIBLE;
    window.instance = instance;
    // With no task running, a window joins its parent's task, so that DestroyTaskWindows finds it
    // when that task ends.
    window.task = CurrentTask() ? CurrentTask() : (parent ? parent->task : nullptr);
    // CW_USEDEFAULT in x replaces y as well, whatever y holds, and in width it replaces the height
    // too.
    if (x == CW_USEDEFAULT)
        x = 40, y = 40;
    if (width == CW_USEDEFAULT)
        width = 400, height = 300;
    window.rect = RECT{x, y, x + width, y + height};
    if (style & WS_CHILD) {
        window.parent = parentHandle;
        // For a child the menu argument carries the control's id, the number GetDlgItem searches
        // for.
        window.id = static_cast<int>(reinterpret_cast<uintptr_t>(menu));
        parent->children.push_back(hwnd);
    } else {
        // A child given as the parent of a top-level window is replaced by the top-level window
        // that holds it, so an owner is never itself a child.
        window.owner = parentHandle ? TopLevelOf(parentHandle) : nullptr;
        // A top-level window's hMenu is its menu bar; without one it gets its class's menu.
        if (menu && FindMenu(menu))
            window.menu = menu;
        else if (!cls->menuName.empty())
            window.menu = LoadMenu(cls->owner ? cls->owner : instance, cls->menuName.c_str());
        // This also enters the new window in the z-order: BringToTop appends the handle even when
        // the order does not hold it yet.
        Windows().BringToTop(hwnd);
    }
    window.enabled = !(style & WS_DISABLED);

    // The structure shows the position and size with the defaults already filled in, and the style
    // with WS_VISIBLE still in it, unlike window.style.
    CREATESTRUCT create{
        param,      instance, menu, parentHandle, height, width, y, x, static_cast<LONG>(style),
        windowName, className};
    if (SendInternal(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A WM_CREATE handler may have destroyed its own window, which frees the record behind the
    // reference. Without this check, window.rect below would be read from freed memory.
    if (!FindWindowRecord(hwnd))
        return nullptr;
    // As Windows does once WM_CREATE has returned: the window learns its size and place.
    PlaceClientArea(hwnd, window.rect, SIZE_RESTORED, true);
    if (!FindWindowRecord(hwnd))
        return nullptr;
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    ScreenChanged();
    return hwnd;
}

// The messages sent here run program code that can change the window table, so the record is
// looked up again after them, and lists of windows are copied before they are walked.
BOOL DestroyWindow(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window || window->destroying)
        return FALSE;
    // Set before any message goes out, so that a handler that calls DestroyWindow again for this
    // window gets FALSE instead of starting a second destruction inside the first.
    window->destroying = true;
    window->visible = false;

    // Owned windows go first, then the window itself, then its children, as on Windows.
    std::vector<HWND> owned;
    for (Window* other : Windows().All())
        if (!other->IsChild() && other->owner == hwnd)
            owned.push_back(other->handle);
    // Each nested call removes records from the table, which is why the owned handles were
    // gathered first.
    for (HWND h : owned)
        DestroyWindow(h);

    SendInternal(hwnd, WM_DESTROY, 0, 0);
    if ((window = FindWindowRecord(hwnd)) == nullptr)
        return TRUE;
    // A copy, because each child erases its own handle from this list at the end of its own
    // DestroyWindow.
    std::vector<HWND> children = window->children;
    for (HWND child : children)
        DestroyWindow(child);
    SendInternal(hwnd, WM_NCDESTROY, 0, 0);

    if ((window = FindWindowRecord(hwnd)) == nullptr)
        return TRUE;
    // The focus is cleared directly, since SetFocus would send WM_KILLFOCUS to a window that has
    // already had WM_NCDESTROY.
    if (FocusWindow() == hwnd)
        StoreFocusWindow(nullptr);
    // A top-level window has a null parent, for which no record is found because handles start at
    // 0x20, so this step then does nothing.
    if (Window* parent = FindWindowRecord(window->parent))
        std::erase(parent->children, hwnd);
    if (window->menu)
        DestroyMenu(window->menu);
    // Frees the record: window must not be used from here on.
    Windows().Remove(hwnd);
    ScreenChanged();
    ActivateAnotherIfLost();
    // Only now, with the window's last message handled: a library freed while windows of its
    // classes existed goes with the last of them.
    FreeLibrariesKeptForWindows();
    return TRUE;
}

// The result tells whether the window was visible before, not whether the call succeeded; an
// unknown handle also gives FALSE.
BOOL ShowWindow(HWND hwnd, int command)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return FALSE;
    BOOL wasVisible = window->visible;
    // A minimized window still counts as visible; SW_HIDE is the one command that clears the flag.
    window->visible = command != SW_HIDE;
    // A child skips the switch: for it, the maximize, minimize and restore commands simply mean
    // being shown.
    if (!window->IsChild()) {
        switch (command) {
            case SW_SHOWMAXIMIZED:
                MaximizeWindow(hwnd);
                break;
            case SW_SHOWMINIMIZED:
            case SW_SHOWMINNOACTIVE:
                MinimizeWindow(hwnd, false);
                break;
            case SW_MINIMIZE:
                MinimizeWindow(hwnd, true);
                break;
            case SW_SHOWNORMAL:
            case SW_RESTORE:
            case SW_SHOWNOACTIVATE:
                RestoreWindow(hwnd);
                break;
            default:
                break;
        }
        // The window may be gone after the calls above; the earlier visibility is still the
        // answer.
        if ((window = FindWindowRecord(hwnd)) == nullptr)
            return wasVisible;
    }
    if (window->visible) {
        window->needsPaint = true;
        // SW_MINIMIZE and SW_SHOWMINNOACTIVE leave the z-order and the activation alone, whereas
        // SW_SHOWMINIMIZED goes on to raise the window and, if it is enabled, to activate it.
        if (!window->IsChild() && command != SW_MINIMIZE && command != SW_SHOWMINNOACTIVE) {
            Windows().BringToTop(hwnd);
            // Shown, the window becomes the active one, unless the command says otherwise or it
            // takes no input (the owner of a modal dialog).
            bool activates = command != SW_SHOWNOACTIVATE && command != SW_SHOWNA;
            if (activates && window->enabled)
                ActivateWindow(hwnd, WA_ACTIVE);
        }
    }
    ScreenChanged();
    if (command == SW_HIDE || command == SW_MINIMIZE)
        ActivateAnotherIfLost();
    return wasVisible;
}

// Sends WM_PAINT directly to a visible window that is marked for painting, and does nothing for
// others. The mark is not cleared here.
void UpdateWindow(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (window && window->needsPaint && window->visible)
        SendInternal(hwnd, WM_PAINT, 0, 0);
}

// The rectangle and the erase flag are ignored: the whole window is marked. No message is sent
// from here; the owning task is woken instead, and painting follows later or through UpdateWindow.
void InvalidateRect(HWND hwnd, const RECT*, BOOL)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (Window* window = FindWindowRecord(hwnd)) {
        window->needsPaint = true;
        if (window->task)
            TheScheduler().Wake(window->task);
    }
}

BOOL IsWindow(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return FindWindowRecord(hwnd) != nullptr;
}

// Looks at the window's own flag alone, so a visible child of a hidden parent answers TRUE.
BOOL IsWindowVisible(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    return window && window->visible;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    return window && window->enabled;
}

// Returns whether the window was disabled before: enabling a disabled window gives TRUE, while
// enabling an enabled one gives FALSE and sends nothing.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return FALSE;
    BOOL wasDisabled = !window->enabled;
    // A BOOL may hold any nonzero value, so it is reduced to true or false first. Compared
    // directly, an enable of 2 would differ from an already enabled window's 1 and send a needless
    // WM_ENABLE.
    if (window->enabled != (enable != FALSE)) {
        window->enabled = enable != FALSE;
        SendInternal(hwnd, WM_ENABLE, enable, 0);
        ScreenChanged();
    }
    return wasDisabled;
}

// Returns the window that had the focus before, or null for an unknown handle. A null hwnd takes
// the focus away from every window.
HWND SetFocus(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    HWND previous = FocusWindow();
    if (hwnd == previous)
        return previous;
    if (hwnd && !FindWindowRecord(hwnd))
        return nullptr;
    // One change of the screen, however the focus moves on inside (a dialog that gets the
    // focus hands it to its control at once).
    ScreenChangeBatch batch;
    // Stored before the messages go out, so that a WM_KILLFOCUS handler calling GetFocus already
    // sees the new window.
    StoreFocusWindow(hwnd);
    if (previous)
        SendInternal(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus on or destroyed the new window. A nested
    // SetFocus has then sent its own messages, and this window must not be told that it has the
    // focus.
    if (hwnd && FocusWindow() == hwnd) {
        // A dialog remembers which of its controls had the focus last.
        Window* window = FindWindowRecord(hwnd);
        // Climbs to the nearest ancestor that is a dialog and records that dialog's direct child,
        // not necessarily the focus window: with the focus in an edit field inside a combo box,
        // lastFocus is the combo box.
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

HWND GetFocus()
{
    PLAT_REQUIRE_SESSION_LOCK();
    return FocusWindow();
}

// When no window is recorded as active, the topmost visible and enabled top-level window stands in
// for it.
HWND GetActiveWindow()
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (HWND active = ActiveWindow())
        return active;
    Window* topmost = Windows().Active();
    return topmost ? topmost->handle : nullptr;
}

// Children, hidden windows and unknown handles are turned down. The previous active window is
// returned either way, so the result does not tell whether anything changed.
HWND SetActiveWindow(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    HWND previous = ActiveWindow();
    Window* window = FindWindowRecord(hwnd);
    if (!window || window->IsChild() || !window->visible)
        return previous;
    Windows().BringToTop(hwnd);
    ActivateWindow(hwnd, WA_ACTIVE);
    return previous;
}

void BringWindowToTop(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window || window->IsChild())
        return;
    Windows().BringToTop(hwnd);
    ScreenChanged();
    // The z-order changes for a hidden or disabled window too; only activation needs the window to
    // be both visible and enabled.
    if (window->visible && window->enabled)
        ActivateWindow(hwnd, WA_ACTIVE);
}

BOOL IsIconic(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    return window && window->minimized;
}

BOOL IsZoomed(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    return window && window->maximized;
}

// Minimizes a top-level window and leaves it in existence; ending it is the work of DestroyWindow.
void CloseWindow(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (window && !window->IsChild())
        MinimizeWindow(hwnd, true);
}

BOOL OpenIcon(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window || !window->minimized)
        return FALSE;
    RestoreWindow(hwnd);
    Windows().BringToTop(hwnd);
    ActivateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}

// For a top-level window this is its owner, so a dialog answers with the window it belongs to.
HWND GetParent(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return nullptr;
    return window->IsChild() ? window->parent : window->owner;
}

// Searches direct children only, in creation order, so of two controls with the same id the
// earlier one is found. The window need not be a dialog.
HWND GetDlgItem(HWND dialog, int id)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(dialog);
    if (!window)
        return nullptr;
    for (HWND child : window->children)
        if (Window* c = FindWindowRecord(child); c && c->id == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    return window ? window->id : 0;
}

void GetClientRect(HWND hwnd, LPRECT rect)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!rect)
        return;
    *rect = window ? ClientRect(*window) : RECT{0, 0, 0, 0};
}

// Gives the stored rectangle as it is, which for a child is relative to the parent's client area.
// An unknown handle leaves *rect untouched, where GetClientRect empties it.
void GetWindowRect(HWND hwnd, LPRECT rect)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (rect && window)
        *rect = window->rect;
}

// A window's place is its client area's, for top-level windows as for children: the frame lies
// round it.
void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return;
    // A move to (10, 20) with size 300 by 200 is stored here as {10, 20, 310, 220}, and the window
    // itself does not change until it is restored.
    if (window->minimized || window->maximized) {
        // An icon or a maximized window keeps its place; the program sets where it comes back to.
        window->restoredRect = RECT{x, y, x + width, y + height};
        return;
    }
    PlaceClientArea(hwnd, RECT{x, y, x + width, y + height}, SIZE_RESTORED);
}

// The window to insert after is ignored: unless SWP_NOZORDER is given, a top-level window goes to
// the top.
BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int width, int height, UINT flags)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return FALSE;
    RECT r = window->rect;
    // A part that the flags exclude is filled from the current rectangle, so MoveWindow can set
    // both at once: {10, 10, 110, 60} with SWP_NOMOVE and a size of 200 by 80 becomes {10, 10,
    // 210, 90}.
    if (flags & SWP_NOMOVE)
        x = r.left, y = r.top;
    if (flags & SWP_NOSIZE)
        width = r.right - r.left, height = r.bottom - r.top;
    if (flags & SWP_HIDEWINDOW) {
        ShowWindow(hwnd, SW_HIDE);
        return TRUE;
    }
    MoveWindow(hwnd, x, y, width, height, TRUE);
    // The move may have led to the window's destruction, so the old pointer is not reused.
    if ((window = FindWindowRecord(hwnd)) == nullptr)
        return TRUE;
    if (!window->IsChild() && !(flags & SWP_NOZORDER)) {
        Windows().BringToTop(hwnd);
        ScreenChanged();
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (!(flags & SWP_NOACTIVATE) && !window->IsChild() && window->visible && window->enabled)
        ActivateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}

UINT ArrangeIconicWindows(HWND)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return ArrangeIcons();
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!buffer || size <= 0)
        return 0;
    // Emptied first, so that the caller holds a valid string even when the window's procedure
    // writes nothing. The text is asked for by message, which lets a window that handles
    // WM_GETTEXT supply its own.
    buffer[0] = 0;
    return static_cast<int>(SendInternal(hwnd, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return static_cast<int>(SendInternal(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

void SetWindowText(HWND hwnd, LPCSTR text)
{
    PLAT_REQUIRE_SESSION_LOCK();
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

namespace {
// A dialog's DWL_ values are one set, whichever of SetWindowLong and SetWindowPtr writes them.
bool IsDialogValue(const Window& window, int index)
{
    // These indexes are special in a dialog only; in another window the same numbers are ordinary
    // slots.
    return window.dialog && (index == DWL_MSGRESULT || index == DWL_USER);
}

// Values that are code addresses, which a LONG cannot hold on this host: programs reach them
// with GetWindowPtr and SetWindowPtr.
bool IsProcedure(const Window& window, int index)
{
    return index == GWL_WNDPROC || (window.dialog && index == DWL_DLGPROC);
}
}  // namespace

LONG GetWindowLong(HWND hwnd, int index)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window || IsProcedure(*window, index))
        return 0;
    // WS_VISIBLE is never kept in the stored style, so it is added here from the visible flag.
    if (index == GWL_STYLE)
        return static_cast<LONG>(window->style | (window->visible ? WS_VISIBLE : 0));
    if (IsDialogValue(*window, index))
        return static_cast<LONG>(GetWindowPtr(hwnd, index));
    auto it = window->slots.find(index);
    return it == window->slots.end() ? 0 : static_cast<LONG>(it->second);
}

// Returns the value from before the write; 0 also stands for an unknown window, a slot never
// written and a procedure index, which is refused.
LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window || IsProcedure(*window, index))
        return 0;
    LONG previous = GetWindowLong(hwnd, index);
    if (index == GWL_STYLE) {
        // The visible bit is dropped, so writing a style neither shows nor hides the window; that
        // takes ShowWindow.
        window->style = static_cast<DWORD>(value) & ~WS_VISIBLE;
        ScreenChanged();
    } else if (IsDialogValue(*window, index)) {
        SetWindowPtr(hwnd, index, value);
    } else {
        // The key is the index itself, not a byte address: a long at 0 and a word at 2 do not
        // overlap, while a word read at 0 gives the low 16 bits of the long stored there.
        window->slots[index] = value;
    }
    return previous;
}

WORD GetWindowWord(HWND hwnd, int index)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return 0;
    if (index == GWW_ID)
        return static_cast<WORD>(window->id);
    if (index == GWW_HINSTANCE)
        return static_cast<WORD>(reinterpret_cast<uintptr_t>(window->instance));
    // Narrowing keeps the handle whole, since WindowTable hands out values below 0x10000.
    if (index == GWW_HWNDPARENT)
        return static_cast<WORD>(reinterpret_cast<uintptr_t>(GetParent(hwnd)));
    auto it = window->slots.find(index);
    return it == window->slots.end() ? 0 : static_cast<WORD>(it->second);
}

WORD SetWindowWord(HWND hwnd, int index, WORD value)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return 0;
    WORD previous = GetWindowWord(hwnd, index);
    if (index == GWW_ID)
        window->id = value;
    else
        window->slots[index] = value;
    return previous;
}

LRESULT GetWindowPtr(HWND hwnd, int index)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return 0;
    if (index == GWL_WNDPROC)
        return reinterpret_cast<LRESULT>(window->proc);
    if (window->dialog && index == DWL_DLGPROC)
        return reinterpret_cast<LRESULT>(window->dialog->dialogProc);
    // Pointer-sized values have keys of their own, 0x10000 above the index: index 4 is key 0x10004
    // here and key 4 for SetWindowLong, so neither overwrites the other. SetWindowPtr must use the
    // same offset.
    auto it = window->slots.find(0x10000 + index);
    return it == window->slots.end() ? 0 : it->second;
}

LRESULT SetWindowPtr(HWND hwnd, int index, LRESULT value)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return 0;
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

WNDPROC GetWindowProc(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    return window ? window->proc : nullptr;
}

// Sets the same field as SetWindowPtr with GWL_WNDPROC, but with the procedure's own type. A
// caller that subclasses must keep the result to pass messages on.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return nullptr;
    WNDPROC previous = window->proc;
    window->proc = proc;
    return previous;
}

// DefWindowManagement sees each message first, and when it returns true its result is final.
// Otherwise the switch below answers, with 0 for messages it does not know.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return 0;
    if (LRESULT result; DefWindowManagement(hwnd, message, wParam, lParam, result))
        return result;
    switch (message) {
        case WM_SETTEXT:
            StoreText(hwnd, lParam ? reinterpret_cast<const char*>(lParam) : "");
            return TRUE;
        case WM_GETTEXT: {
            int copied;
            CopyOut(window->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam),
                    &copied);
            return copied;
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->text.size());
        // Closing destroys the window by default; a program that wants to ask first must handle
        // WM_CLOSE itself and not pass it on.
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        // A program that does not handle WM_PAINT still has its request answered: as on Windows,
        // the BeginPaint and EndPaint pair validates the window without drawing text.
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
