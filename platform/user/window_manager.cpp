// The window manager: activation, the frame and its hit test, and a window's states.
//
// Moving and sizing by the mouse or the keyboard is tracked by the display, which draws the
// outline as Windows 3.1 did; when the person lets go, the window gets the non-client message
// and the WM_SYSCOMMAND that Windows would have sent, and the default handling of SC_MOVE and
// SC_SIZE puts it where the outline was (after WM_GETMINMAXINFO), with WM_MOVE and WM_SIZE.
#include "user/window_manager.h"

#include "kernel/module.h"
#include "kernel/scheduler.h"
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "kernel/task.h"
#include "user/dialog_units.h"
#include "user/focus.h"
#include "user/menu.h"
#include "user/messages_internal.h"
#include "user/screen.h"
#include "user/window.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {
HWND g_active = nullptr;

// The size of the boxes at the ends of the caption: the system menu, minimize and maximize.
constexpr int kCaptionBox = 18;
// WM_QUERYOPEN: may an icon be opened?
constexpr UINT kQueryOpen = 0x0013;
// The smallest window a person can size, frame included.
constexpr int kMinTrackWidth = 112;
constexpr int kMinTrackHeight = 27;

bool Usable(const Window* window)
{
    return window && !window->destroying && !window->IsChild();
}

// WM_PLAT_ACTIVATION's wParam carries this beside the WM_ACTIVATE state when the activation
// passes from one task to another: the window's task gets WM_ACTIVATEAPP too.
constexpr WPARAM kAppChanges = 0x10000;

HTASK TaskHandle(Task* task)
{
    return task && task->instance ? task->instance->handle : nullptr;
}

// WM_ACTIVATEAPP to every top-level window of a task: `active` whether the task's windows gain
// the activation, `other` the task that loses (or gains) it.
void SendActivateApp(Task* task, bool active, HTASK other)
{
    std::vector<HWND> order = Windows().ZOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* window = FindWindowRecord(*it);
        if (Usable(window) && window->task == task)
            SendInternal(*it, WM_ACTIVATEAPP, active ? TRUE : FALSE,
                         reinterpret_cast<LPARAM>(other));
    }
}

// What Windows sends a window that loses or gains the activation, on the window's own task. A
// window that loses it gets WM_NCACTIVATE, WM_ACTIVATE, then (when the activation leaves its
// task) its task's windows WM_ACTIVATEAPP; the task that gains it hears WM_ACTIVATEAPP first,
// then its window WM_NCACTIVATE and WM_ACTIVATE.
void ActivationOnOwnTask(HWND hwnd, WORD state, HWND other, bool appChanges, HTASK otherTask)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return;
    Task* task = window->task;
    const bool active = state != WA_INACTIVE;
    if (active && appChanges)
        SendActivateApp(task, true, otherTask);
    if ((window = FindWindowRecord(hwnd)) == nullptr)
        return;
    SendInternal(hwnd, WM_NCACTIVATE, active, 0);
    if ((window = FindWindowRecord(hwnd)) == nullptr)
        return;
    SendInternal(hwnd, WM_ACTIVATE, state,
                 MAKELPARAM(reinterpret_cast<uintptr_t>(FindWindowRecord(other) ? other : nullptr),
                            window->minimized ? 1 : 0));
    if (!active && appChanges)
        SendActivateApp(task, false, otherTask);
}

// Sends the activation to a window when the calling task owns it (or no task does); posts it
// otherwise, so that its program sees it on its own thread.
void DeliverActivation(HWND hwnd, WORD state, HWND other, Task* otherTask)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return;
    const bool appChanges = window->task != otherTask;
    if (window->task && window->task != CurrentTask()) {
        // The other task goes in the high half: its windows may be gone when this is read.
        PostMessage(
            hwnd, WM_PLAT_ACTIVATION,
            state | (appChanges ? kAppChanges : 0) |
                (static_cast<WPARAM>(reinterpret_cast<uintptr_t>(TaskHandle(otherTask))) << 32),
            reinterpret_cast<LPARAM>(other));
        return;
    }
    ActivationOnOwnTask(hwnd, state, other, appChanges, TaskHandle(otherTask));
}

struct FrameSizes {
    int border, caption, menu;
};

FrameSizes SizesOf(const Window& window)
{
    FrameMetrics frame = FrameOf(window.style);
    return {frame.border, frame.caption, MenuBarHeight(window)};
}

// The default limits of WM_GETMINMAXINFO, in Windows' terms (the whole window).
MINMAXINFO DefaultMinMax(const Window& window)
{
    int border = SizesOf(window).border;
    MINMAXINFO info{};
    info.ptMaxSize = POINT{ScreenWidth() + 2 * border, ScreenHeight() + 2 * border};
    info.ptMaxPosition = POINT{-border, -border};
    info.ptMinTrackSize = POINT{kMinTrackWidth, kMinTrackHeight};
    info.ptMaxTrackSize = info.ptMaxSize;
    return info;
}

MINMAXINFO AskMinMax(HWND hwnd)
{
    Window* window = FindWindowRecord(hwnd);
    MINMAXINFO info = DefaultMinMax(*window);
    SendInternal(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

// The client area of a window whose whole rectangle is `outer`.
RECT ClientOf(const Window& window, RECT outer)
{
    FrameSizes sizes = SizesOf(window);
    return RECT{outer.left + sizes.border, outer.top + sizes.border + sizes.caption + sizes.menu,
                outer.right - sizes.border - VerticalBarWidth(window),
                outer.bottom - sizes.border - HorizontalBarHeight(window)};
}

POINT PointOf(LPARAM lParam)
{
    return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

bool Inside(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

LRESULT HitTest(const Window& window, POINT p)
{
    RECT outer = OuterRect(window);
    if (!Inside(outer, p))
        return HTNOWHERE;
    if (window.minimized)
        return HTCAPTION;
    if (window.IsChild()) {
        RECT client = window.rect;
        client.right -= VerticalBarWidth(window);
        client.bottom -= HorizontalBarHeight(window);
        POINT origin{outer.left - window.rect.left, outer.top - window.rect.top};
        client = RECT{client.left + origin.x, client.top + origin.y, client.right + origin.x,
                      client.bottom + origin.y};
        if (Inside(client, p))
            return HTCLIENT;
        return p.x >= client.right ? HTVSCROLL : HTHSCROLL;
    }
    if (Inside(window.rect, p))
        return HTCLIENT;
    FrameSizes sizes = SizesOf(window);
    const int b = sizes.border;
    const bool sizable = (window.style & WS_THICKFRAME) && !window.maximized;
    if (p.x < outer.left + b || p.x >= outer.right - b || p.y < outer.top + b ||
        p.y >= outer.bottom - b) {
        if (!sizable)
            return HTBORDER;
        // The corners reach as far along the edges as a caption box is wide, as on Windows.
        const int corner = kCaptionBox + b;
        bool left = p.x < outer.left + corner, right = p.x >= outer.right - corner;
        bool top = p.y < outer.top + corner, bottom = p.y >= outer.bottom - corner;
        if (p.y < outer.top + b)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (p.y >= outer.bottom - b)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (p.x < outer.left + b)
            return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    const int captionTop = outer.top + b;
    if (p.y < captionTop + sizes.caption) {
        if ((window.style & WS_SYSMENU) && p.x < outer.left + b + kCaptionBox)
            return HTSYSMENU;
        int right = outer.right - b;
        if (window.style & WS_MAXIMIZEBOX) {
            if (p.x >= right - kCaptionBox)
                return HTMAXBUTTON;
            right -= kCaptionBox;
        }
        if ((window.style & WS_MINIMIZEBOX) && p.x >= right - kCaptionBox)
            return HTMINBUTTON;
        return HTCAPTION;
    }
    if (p.y < captionTop + sizes.caption + sizes.menu)
        return HTMENU;
    if (p.x >= window.rect.right)
        return HTVSCROLL;
    return HTHSCROLL;
}

// The first slot along the bottom of the screen that no other icon holds.
POINT FreeIconSlot(const Window& self)
{
    const int perRow = std::max(1, ScreenWidth() / kIconSlotWidth);
    for (int slot = 0;; ++slot) {
        POINT at{(slot % perRow) * kIconSlotWidth + (kIconSlotWidth - kIconSize) / 2,
                 ScreenHeight() - (slot / perRow + 1) * kIconSlotHeight + 6};
        bool taken = false;
        for (Window* other : Windows().All())
            if (other != &self && other->minimized && other->visible && other->iconAt.x == at.x &&
                other->iconAt.y == at.y)
                taken = true;
        if (!taken || slot > 1000)
            return at;
    }
}

// WM_SYSCOMMAND's SC_MOVE and SC_SIZE: the window goes where the person left the outline.
void ApplyTracked(HWND hwnd, bool sizing)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window || !window->hasTracked)
        return;
    window->hasTracked = false;
    RECT outer = window->tracked;
    if (window->minimized) {
        // An icon moves; it has no size to change.
        window->iconAt = POINT{outer.left, outer.top};
        window->iconPlaced = true;
        window->rect = RECT{outer.left, outer.top, outer.left + kIconSize, outer.top + kIconSize};
        ScreenChanged();
        SendInternal(hwnd, WM_MOVE, 0, MAKELPARAM(outer.left, outer.top));
        return;
    }
    if (window->maximized)
        return;
    if (sizing) {
        MINMAXINFO limits = AskMinMax(hwnd);
        if ((window = FindWindowRecord(hwnd)) == nullptr)
            return;
        RECT was = OuterRect(*window);
        int width = std::clamp<int>(outer.right - outer.left, limits.ptMinTrackSize.x,
                                    std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
        int height = std::clamp<int>(outer.bottom - outer.top, limits.ptMinTrackSize.y,
                                     std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
        // The edge that the person held moves; the opposite one stays.
        if (outer.left != was.left)
            outer.left = outer.right - width;
        else
            outer.right = outer.left + width;
        if (outer.top != was.top)
            outer.top = outer.bottom - height;
        else
            outer.bottom = outer.top + height;
    } else {
        RECT was = OuterRect(*window);
        outer.right = outer.left + (was.right - was.left);
        outer.bottom = outer.top + (was.bottom - was.top);
    }
    PlaceClientArea(hwnd, ClientOf(*window, outer), SIZE_RESTORED);
}

void SysCommand(HWND hwnd, WPARAM command, LPARAM)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return;
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            SendInternal(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MOVE:
            ApplyTracked(hwnd, false);
            break;
        case SC_SIZE:
            if (window->style & WS_THICKFRAME)
                ApplyTracked(hwnd, true);
            else
                window->hasTracked = false;
            break;
        case SC_MINIMIZE:
            if (!window->IsChild() && !window->minimized)
                MinimizeWindow(hwnd, true);
            break;
        case SC_MAXIMIZE:
            if (!window->IsChild() && !window->maximized) {
                if (window->minimized)
                    ActivateWindow(hwnd, WA_ACTIVE);
                MaximizeWindow(hwnd);
            }
            break;
        case SC_RESTORE:
            if (!window->IsChild() && (window->minimized || window->maximized)) {
                if (window->minimized && !SendInternal(hwnd, kQueryOpen, 0, 0))
                    break;
                RestoreWindow(hwnd);
            }
            break;
        default:
            break;
    }
}
}  // namespace

HWND ActiveWindow()
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(g_active);
    return Usable(window) ? g_active : nullptr;
}

void ActivateWindow(HWND hwnd, WORD how)
{
    Window* window = FindWindowRecord(hwnd);
    if (!Usable(window) || hwnd == ActiveWindow())
        return;
    HWND previous = ActiveWindow();
    // The program that had the activation, even when its window is on its way out.
    Window* before = FindWindowRecord(g_active);
    Task* previousTask = before ? before->task : nullptr;
    Task* task = window->task;
    g_active = hwnd;
    ScreenChanged();
    if (previous)
        DeliverActivation(previous, WA_INACTIVE, hwnd, task);
    // A task that takes the activation from another one's window lets that task hear of it
    // first, as Windows' send to another task runs it there and then.
    Task* current = CurrentTask();
    if (previous && previousTask && current && previousTask != current && task == current) {
        TheScheduler().Yield(current);
        if (g_active != hwnd || !Usable(FindWindowRecord(hwnd)))
            return;
    }
    DeliverActivation(hwnd, how, previous, previousTask);
}

void ActivateAnotherIfLost()
{
    Window* active = FindWindowRecord(ActiveWindow());
    if (active && active->visible && !active->minimized)
        return;
    std::vector<HWND> order = Windows().ZOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* window = FindWindowRecord(*it);
        if (Usable(window) && window->visible && window->enabled && !window->minimized) {
            ActivateWindow(*it, WA_ACTIVE);
            return;
        }
    }
    if (active && !active->visible) {
        // Nothing else to make active: no window is.
        if (g_active)
            DeliverActivation(g_active, WA_INACTIVE, nullptr, nullptr);
        g_active = nullptr;
        ScreenChanged();
    }
}

int VerticalBarWidth(const Window& window)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return (window.style & WS_VSCROLL) && !window.vertical.hidden && !window.minimized
               ? kScrollBarSize
               : 0;
}

int HorizontalBarHeight(const Window& window)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return (window.style & WS_HSCROLL) && !window.horizontal.hidden && !window.minimized
               ? kScrollBarSize
               : 0;
}

RECT OuterRect(const Window& window)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (window.IsChild()) {
        // A child's rectangle holds its scroll bars; on the screen it lies in its parent's client
        // area.
        POINT origin{0, 0};
        for (Window* up = FindWindowRecord(window.parent); up;
             up = up->IsChild() ? FindWindowRecord(up->parent) : nullptr) {
            origin.x += up->rect.left;
            origin.y += up->rect.top;
            if (!up->IsChild())
                break;
        }
        return RECT{window.rect.left + origin.x, window.rect.top + origin.y,
                    window.rect.right + origin.x, window.rect.bottom + origin.y};
    }
    if (window.minimized)
        return RECT{window.iconAt.x, window.iconAt.y, window.iconAt.x + kIconSize,
                    window.iconAt.y + kIconSize};
    FrameSizes sizes = SizesOf(window);
    return RECT{window.rect.left - sizes.border,
                window.rect.top - sizes.border - sizes.caption - sizes.menu,
                window.rect.right + sizes.border + VerticalBarWidth(window),
                window.rect.bottom + sizes.border + HorizontalBarHeight(window)};
}

void PlaceClientArea(HWND hwnd, RECT client, WPARAM kind, bool always)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return;
    RECT was = window->rect;
    window->rect = client;
    ScreenChanged();
    bool moved = was.left != client.left || was.top != client.top;
    bool resized = was.right - was.left != client.right - client.left ||
                   was.bottom - was.top != client.bottom - client.top;
    if (moved || always) {
        SendInternal(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
        if ((window = FindWindowRecord(hwnd)) == nullptr)
            return;
    }
    if (resized || always)
        SendInternal(hwnd, WM_SIZE, kind,
                     MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

void MinimizeWindow(HWND hwnd, bool activateAnother)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window || window->IsChild() || window->minimized)
        return;
    if (!window->maximized)
        window->restoredRect = window->rect;
    window->restoreMaximized = window->maximized;
    window->maximized = false;
    window->minimized = true;
    window->style = (window->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    if (!window->iconPlaced) {
        window->iconAt = FreeIconSlot(*window);
        window->iconPlaced = true;
    }
    // The focus leaves an icon.
    if (HWND focus = FocusWindow(); focus && TopLevelOf(focus) == hwnd)
        SetFocus(nullptr);
    PlaceClientArea(hwnd,
                    RECT{window->iconAt.x, window->iconAt.y, window->iconAt.x + kIconSize,
                         window->iconAt.y + kIconSize},
                    SIZE_MINIMIZED, true);
    if (activateAnother && hwnd == ActiveWindow()) {
        // The next window takes the activation from the icon; without one, no window has it.
        ActivateAnotherIfLost();
        if (hwnd == ActiveWindow()) {
            g_active = nullptr;
            ScreenChanged();
            DeliverActivation(hwnd, WA_INACTIVE, nullptr, nullptr);
        }
    }
}

void MaximizeWindow(HWND hwnd)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window || window->IsChild() || window->maximized)
        return;
    if (!window->minimized)
        window->restoredRect = window->rect;
    MINMAXINFO limits = AskMinMax(hwnd);
    if ((window = FindWindowRecord(hwnd)) == nullptr)
        return;
    window->minimized = false;
    window->maximized = true;
    window->style = (window->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    RECT outer{limits.ptMaxPosition.x, limits.ptMaxPosition.y,
               limits.ptMaxPosition.x + limits.ptMaxSize.x,
               limits.ptMaxPosition.y + limits.ptMaxSize.y};
    PlaceClientArea(hwnd, ClientOf(*window, outer), SIZE_MAXIMIZED, true);
}

void RestoreWindow(HWND hwnd)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window || window->IsChild())
        return;
    if (window->minimized && window->restoreMaximized) {
        window->restoreMaximized = false;
        window->minimized = false;
        window->style &= ~WS_MINIMIZE;
        RECT keep = window->restoredRect;
        MaximizeWindow(hwnd);
        if ((window = FindWindowRecord(hwnd)) != nullptr)
            window->restoredRect = keep;
        return;
    }
    if (!window->minimized && !window->maximized)
        return;
    window->minimized = false;
    window->maximized = false;
    window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    PlaceClientArea(hwnd, window->restoredRect, SIZE_RESTORED, true);
}

unsigned ArrangeIcons()
{
    std::vector<Window*> icons;
    for (HWND hwnd : Windows().ZOrder())
        if (Window* window = FindWindowRecord(hwnd); window && window->minimized && window->visible)
            icons.push_back(window);
    for (Window* window : icons)
        window->iconAt = POINT{-1000, -1000};
    for (Window* window : icons) {
        window->iconAt = FreeIconSlot(*window);
        window->iconPlaced = true;
        HWND hwnd = window->handle;
        PlaceClientArea(hwnd,
                        RECT{window->iconAt.x, window->iconAt.y, window->iconAt.x + kIconSize,
                             window->iconAt.y + kIconSize},
                        SIZE_MINIMIZED);
    }
    ScreenChanged();
    return static_cast<unsigned>(icons.size());
}

bool DefWindowManagement(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return false;
    result = 0;
    switch (message) {
        case WM_NCHITTEST:
            result = HitTest(*window, PointOf(lParam));
            return true;
        case WM_NCLBUTTONDOWN:
            switch (wParam) {
                case HTCAPTION:
                    SendInternal(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
                    break;
                case HTMINBUTTON:
                    SendInternal(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
                    break;
                case HTMAXBUTTON:
                    SendInternal(hwnd, WM_SYSCOMMAND, window->maximized ? SC_RESTORE : SC_MAXIMIZE,
                                 lParam);
                    break;
                default:
                    if (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT)
                        SendInternal(hwnd, WM_SYSCOMMAND, SC_SIZE | (wParam - HTLEFT + 1), lParam);
                    break;
            }
            return true;
        case WM_NCLBUTTONDBLCLK:
            if (window->minimized)
                SendInternal(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
            else if (wParam == HTSYSMENU)
                SendInternal(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            else if (wParam == HTCAPTION && (window->style & WS_MAXIMIZEBOX))
                SendInternal(hwnd, WM_SYSCOMMAND, window->maximized ? SC_RESTORE : SC_MAXIMIZE,
                             lParam);
            return true;
        case WM_SYSCOMMAND:
            SysCommand(hwnd, wParam, lParam);
            return true;
        case WM_NCACTIVATE:
            result = TRUE;
            return true;
        case WM_ACTIVATE:
            // An active window that is not an icon takes the focus, unless it is within already.
            if (LOWORD(wParam) != WA_INACTIVE && !window->minimized) {
                HWND focus = FocusWindow();
                if (!focus || TopLevelOf(focus) != hwnd)
                    SetFocus(hwnd);
            }
            return true;
        case kQueryOpen:
            result = TRUE;
            return true;
        case WM_MOUSEACTIVATE:
            result = 1;  // MA_ACTIVATE
            return true;
        default:
            return false;
    }
}

bool DispatchWindowManagement(const MSG& msg)
{
    switch (msg.message) {
        case WM_PLAT_ACTIVATION: {
            Window* window = FindWindowRecord(msg.hwnd);
            if (!window)
                return true;
            // Only what still holds: a window activated meanwhile is not told it was deactivated.
            bool active = msg.hwnd == ActiveWindow();
            if (active != (LOWORD(msg.wParam) != WA_INACTIVE))
                return true;
            ActivationOnOwnTask(msg.hwnd, LOWORD(msg.wParam), reinterpret_cast<HWND>(msg.lParam),
                                (msg.wParam & kAppChanges) != 0,
                                reinterpret_cast<HTASK>(static_cast<uintptr_t>(msg.wParam >> 32)));
            return true;
        }
        case WM_PLAT_NCMOUSE: {
            LRESULT hit = SendInternal(msg.hwnd, WM_NCHITTEST, 0, msg.lParam);
            if (!FindWindowRecord(msg.hwnd) || hit == HTCLIENT || hit == HTNOWHERE ||
                hit == HTERROR)
                return true;
            SendInternal(msg.hwnd, msg.wParam ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN,
                         static_cast<WPARAM>(hit), msg.lParam);
            if (Window* window = FindWindowRecord(msg.hwnd))
                window->hasTracked = false;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace plat
