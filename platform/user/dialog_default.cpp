// The default behaviour of dialogs: the dialog class, keyboard navigation, the default button.
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "upper_case.h"
#include "user/dialog_internal.h"
#include "user/focus.h"
#include "user/messages_internal.h"
#include "user/window.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace plat {

namespace {

// The dialog's own child that holds (or is) the window.
HWND DirectChildOf(HWND dialog, HWND hwnd)
{
    // Climbs the parent chain one record at a time, so a window nested inside a control resolves
    // to that control. The dialog itself gives null, as does a window outside it or one whose
    // record is gone.
    Window* window = FindWindowRecord(hwnd);
    while (window && window->IsChild() && window->parent != dialog)
        window = FindWindowRecord(window->parent);
    return window && window->parent == dialog ? window->handle : nullptr;
}

bool CanTakeFocus(const Window& window)
{
    return (window.style & WS_TABSTOP) && window.visible && window.enabled;
}

void Command(HWND dialog, int id, HWND control)
{
    // WM_COMMAND in its 16-bit packing: the id in wParam, the control's handle in the low word of
    // lParam and the notification in the high word. It is sent, not posted, so the program's
    // handler has run by the time this returns and the dialog may be gone.
    SendInternal(dialog, WM_COMMAND, static_cast<WPARAM>(id),
                 MAKELPARAM(reinterpret_cast<uintptr_t>(control), BN_CLICKED));
}

// The mnemonic of a control's text: the letter after a single "&", upper case; 0 for none.
char MnemonicOf(const std::string& text)
{
    // Stopping one short of the end means that a trailing "&" names no letter. In "Save && E&xit"
    // the pair "&&" is skipped whole, then "&x" gives 'X'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text::UpperAscii(text[i + 1]);
    }
    return 0;
}

// A letter typed in a dialog (with Alt, or where the focused control takes no characters): the
// control whose text underlines it acts. A button is pressed, as a click would; a label (a static
// text, a group box) gives the focus to the control that follows it. False when none has it.
bool PressMnemonic(HWND dialog, HWND focusChild, char typed)
{
    Window* window = FindWindowRecord(dialog);
    const char wanted = text::UpperAscii(typed);
    // Zero is also what MnemonicOf returns for a text without a mnemonic, so letting it through
    // would match every such control.
    if (!window || wanted == 0)
        return false;
    std::vector<HWND> children = window->children;
    const std::size_t count = children.size();
    auto from = std::find(children.begin(), children.end(), focusChild);
    // The search starts after the focused child and wraps round, so typing a letter that several
    // controls share moves on from one to the next. With five children and the focus at index 3
    // the order is 4, 0, 1, 2, 3; without a focused child it starts at 0.
    std::size_t start =
        from == children.end() ? 0 : static_cast<std::size_t>(from - children.begin()) + 1;
    for (std::size_t n = 0; n < count; ++n) {
        std::size_t index = (start + n) % count;
        Window* child = FindWindowRecord(children[index]);
        if (!child || !child->visible || !child->enabled || MnemonicOf(child->text) != wanted)
            continue;
        // The low four bits of the style tell the kinds of button apart. A group box is of class
        // BUTTON too, but counts as a label here.
        const DWORD kind = child->style & 0x0F;
        const bool button = child->className == "BUTTON" && kind != BS_GROUPBOX;
        if (button) {
            SetFocus(child->handle);
            Command(dialog, child->id, child->handle);
            return true;
        }
        if (child->className == "STATIC" || child->className == "BorStatic" ||
            child->className == "BUTTON") {
            // Looks at the children after the label, wrapping round but leaving out the label
            // itself, for the first that can take the focus. If there is none, the outer loop goes
            // on to the next control with the same letter.
            for (std::size_t m = 1; m < count; ++m) {
                Window* next = FindWindowRecord(children[(index + m) % count]);
                if (next && CanTakeFocus(*next)) {
                    SetFocus(next->handle);
                    return true;
                }
            }
        }
    }
    return false;
}

void PressEnter(HWND dialog, HWND focusChild, LRESULT code)
{
    // A focused push button, as its dialog code reports it, takes Enter ahead of the dialog's
    // default button. When it is disabled the key does nothing, rather than fall through to the
    // default.
    if (focusChild && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        if (IsWindowEnabled(focusChild))
            Command(dialog, GetDlgCtrlID(focusChild), focusChild);
        return;
    }
    // Asked by message, so that a dialog procedure can give its own answer. The low word of the
    // reply is the id, valid when the high word is DC_HASDEFID.
    LRESULT def = SendInternal(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(def) == DC_HASDEFID) {
        HWND button = GetDlgItem(dialog, LOWORD(def));
        if (button && !IsWindowEnabled(button))
            return;
        Command(dialog, LOWORD(def), button);
        return;
    }
    // Without a default id the program still gets IDOK, with a null control when the dialog has no
    // such button.
    Command(dialog, IDOK, GetDlgItem(dialog, IDOK));
}
}  // namespace

namespace {
// True when the button's style had to change.
bool SetButtonStyle(HWND button, UINT style)
{
    // A button that already has the style gets no message, and the false result lets
    // MakeDefaultButton leave the screen alone.
    Window* window = FindWindowRecord(button);
    if (!window || (window->style & 0x0F) == style)
        return false;
    SendInternal(button, BM_SETSTYLE, style, TRUE);
    return true;
}

// Gives the default border to `button` and takes it from every other push button.
void MakeDefaultButton(HWND dialog, HWND button)
{
    Window* window = FindWindowRecord(dialog);
    if (!window)
        return;
    bool changed = false;
    // Walks a copy of the list, because BM_SETSTYLE runs the button's window procedure while the
    // loop is under way. A null `button` matches no child, so every push button ends up plain.
    for (HWND child : std::vector<HWND>(window->children))
        if (IsPushButton(child))
            changed |= SetButtonStyle(child, child == button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    if (changed)
        ScreenChanged();
}

HWND DefaultButtonOf(HWND dialog)
{
    Window* window = FindWindowRecord(dialog);
    // An id of 0 stands for no default button. An id that names some other kind of control gives
    // null as well.
    if (!window || !window->dialog || window->dialog->defaultId == 0)
        return nullptr;
    HWND button = GetDlgItem(dialog, window->dialog->defaultId);
    return IsPushButton(button) ? button : nullptr;
}
}  // namespace

bool IsPushButton(HWND hwnd)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window || window->className != "BUTTON")
        return false;
    // Check boxes, radio buttons and group boxes share the class BUTTON and differ in these bits.
    const DWORD kind = window->style & 0x0F;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

void FollowFocusWithDefaultButton(HWND dialog, HWND control)
{
    // When the dialog has no default button either, null goes on and no push button keeps the
    // default border.
    MakeDefaultButton(dialog, IsPushButton(control) ? control : DefaultButtonOf(dialog));
}

HWND LastFocusOf(HWND dialog)
{
    Window* window = FindWindowRecord(dialog);
    if (!window)
        return nullptr;
    // The remembered handle counts while its window still exists; after that the first tab stop
    // takes its place. The dialog's own handle comes back when there is no tab stop, which
    // DefDlgProc reads as leaving the focus where it is.
    if (window->dialog && FindWindowRecord(window->dialog->lastFocus))
        return window->dialog->lastFocus;
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    return first ? first : dialog;
}

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProc(hwnd, message, wParam, lParam);
}

}  // namespace plat

using namespace plat;

// Offers a message to the program's dialog procedure first and applies the default behaviour when
// that returns FALSE. WM_INITDIALOG is apart: its answer goes straight back to the caller and no
// default handling follows.
LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return 0;
    if (message == WM_INITDIALOG) {
        // What the dialog procedure returns is the answer itself: whether to set the focus.
        if (!window->dialog || !window->dialog->dialogProc)
            return TRUE;
        return window->dialog->dialogProc(hwnd, message, wParam, lParam);
    }
    if (window->dialog && window->dialog->dialogProc) {
        // The dialog procedure may destroy the dialog, so the record is looked up again before
        // anything is read from it. A true return means "handled"; the message's result is then
        // the value kept in DWL_MSGRESULT.
        if (window->dialog->dialogProc(hwnd, message, wParam, lParam)) {
            window = FindWindowRecord(hwnd);
            return window ? GetWindowPtr(hwnd, DWL_MSGRESULT) : 0;
        }
        if (!FindWindowRecord(hwnd))
            return 0;
    }
    switch (message) {
        // Posted, not sent, so the IDCANCEL handler runs from the message loop after WM_CLOSE has
        // returned.
        case WM_CLOSE:
            // The system menu's Close acts as the Cancel button.
            PostMessage(
                hwnd, WM_COMMAND, IDCANCEL,
                MAKELPARAM(reinterpret_cast<uintptr_t>(GetDlgItem(hwnd, IDCANCEL)), BN_CLICKED));
            return 0;
        case DM_GETDEFID:
            if (!window->dialog || window->dialog->defaultId == 0)
                return 0;
            return MAKELONG(window->dialog->defaultId, DC_HASDEFID);
        case DM_SETDEFID: {
            if (!window->dialog)
                return FALSE;
            window->dialog->defaultId = static_cast<int>(wParam);
            // A push button that has the focus keeps the border while it has it.
            HWND focus = GetFocus();
            // The new id is stored in any case; here the border waits until
            // FollowFocusWithDefaultButton is called for a control that is not a push button.
            if (!(focus && IsPushButton(focus) && GetParent(focus) == hwnd))
                MakeDefaultButton(hwnd, DefaultButtonOf(hwnd));
            return TRUE;
        }
        case WM_SETFOCUS:
            // Focus given to the dialog window is handed on to a control. The comparison stops the
            // dialog from setting the focus to itself again from within WM_SETFOCUS.
            if (HWND target = LastFocusOf(hwnd); target != hwnd)
                SetFocus(target);
            return 0;
        case WM_COMMAND:
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(dialog);
    if (!window)
        return nullptr;
    // The tab order is the order of the dialog's child list, less the children that can't take the
    // focus.
    std::vector<HWND> stops;
    for (HWND child : window->children)
        if (Window* c = FindWindowRecord(child); c && CanTakeFocus(*c))
            stops.push_back(child);
    if (stops.empty())
        return control;
    HWND from = control ? DirectChildOf(dialog, control) : nullptr;
    auto it = std::find(stops.begin(), stops.end(), from);
    // A start that is null, or a control that is no tab stop, enters the ring at its first stop,
    // or at its last when going backwards.
    if (it == stops.end())
        return previous ? stops.back() : stops.front();
    std::size_t index = static_cast<std::size_t>(it - stops.begin());
    // Adding the size before taking 1 away keeps the unsigned index from wrapping below zero: with
    // three stops, going back from index 0 gives (0 + 3 - 1) % 3 = 2.
    std::size_t next =
        previous ? (index + stops.size() - 1) % stops.size() : (index + 1) % stops.size();
    return stops[next];
}

// TRUE means that the message has been dealt with, dispatching included, so the caller's loop must
// not dispatch it again. FALSE leaves it to the caller, as for a message to a window outside the
// dialog.
BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!msg || !FindWindowRecord(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !DirectChildOf(dialog, msg->hwnd))
        return FALSE;
    if (msg->message == WM_KEYDOWN) {
        HWND focus = FocusWindow();
        HWND focusChild = focus ? DirectChildOf(dialog, focus) : nullptr;
        // The window that holds the focus says which keys it wants, even when it is nested inside
        // a control; focusChild is the dialog's direct child around it. A `break` below lets the
        // key through to that window by the normal dispatch.
        LRESULT code = focus ? SendInternal(focus, WM_GETDLGCODE, msg->wParam, 0) : 0;
        switch (msg->wParam) {
            case VK_TAB:
                if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
                    break;
                if (HWND next =
                        GetNextDlgTabItem(dialog, focusChild, ShiftWasDown() ? TRUE : FALSE)) {
                    SetFocus(next);
                    // The focus is read afresh, since handlers run by SetFocus may have moved it.
                    // Tabbing into a control with a text selection selects all of its text, from 0
                    // to 0xFFFF.
                    if (SendInternal(FocusWindow(), WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                        SendInternal(FocusWindow(), EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                }
                return TRUE;
            case VK_RETURN:
                if (code & DLGC_WANTALLKEYS)
                    break;
                PressEnter(dialog, focusChild, code);
                return TRUE;
            case VK_ESCAPE:
                // Escape is not subject to the control's dialog code, and IDCANCEL is sent even
                // when the dialog has no such button.
                Command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
                return TRUE;
            case VK_SPACE:
                if (focusChild && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                    Command(dialog, GetDlgCtrlID(focusChild), focusChild);
                    return TRUE;
                }
                break;
            default:
                break;
        }
    }
    if (msg->message == WM_SYSCHAR || msg->message == WM_CHAR) {
        HWND focus = FocusWindow();
        HWND focusChild = focus ? DirectChildOf(dialog, focus) : nullptr;
        LRESULT code = focus ? SendInternal(focus, WM_GETDLGCODE, msg->wParam, 0) : 0;
        const bool alt = msg->message == WM_SYSCHAR;
        // With Alt, mnemonics are tried whatever the focused control wants. A plain letter is
        // tried where the control takes no characters, so that typing in an edit field never
        // presses a button.
        if (alt || !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) {
            if (PressMnemonic(dialog, focusChild, static_cast<char>(msg->wParam)))
                return TRUE;
            if (alt) {
                MessageBeep(0);
                return TRUE;
            }
        }
    }
    // Keys handled above have returned already, so TranslateMessage makes no WM_CHAR out of them.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
