// MessageBox: a dialog built on the fly from a template of its own, run like any modal dialog.
#include "display/text_encoding.h"
#include "kernel/scheduler.h"
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "user/dialog_internal.h"
#include "user/focus.h"
#include "user/messages_internal.h"
#include "user/screen.h"
#include "user/window.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

namespace {
// Ids of the two static controls, far above the button ids so that GetDlgItem finds the default
// button and not one of these.
constexpr uint16_t kTextId = 0xFFFF;
constexpr uint16_t kIconId = 0xFFFE;
constexpr int kMaxLineChars = 64;

struct ButtonSpec {
    int id;
    const char* text;
};

// Called for the layout and again by MessageBoxProc, so both work from the same set. The order is
// the left-to-right order on the box and what the default-button index counts; a type not listed
// here gets a lone OK.
std::vector<ButtonSpec> ButtonsOf(UINT style)
{
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        default:
            return {{IDOK, "OK"}};
    }
}

// The number of lines and the widest line, in characters, once long lines are wrapped.
std::pair<int, int> MeasureText(const std::string& text)
{
    int lines = 0, widest = 0;
    std::size_t start = 0;
    // The <= gives an empty text, or the empty rest after a final newline, a pass of its own: ""
    // measures {1, 0} and "a\n" measures {2, 1}.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        int length = static_cast<int>((end == std::string::npos ? text.size() : end) - start);
        // Rounds up to whole lines: 130 characters take (130 + 63) / 64 = 3. An empty line still
        // counts as one.
        lines += std::max(1, (length + kMaxLineChars - 1) / kMaxLineChars);
        widest = std::max(widest, std::min(length, kMaxLineChars));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {lines, widest};
}

// Turns a button's command into the dialog's result. The button set is rebuilt from the style that
// MessageBox stores after creating the window, so code that runs during creation can't rely on it.
BOOL MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    Window* window = FindWindowRecord(hwnd);
    if (!window || !window->dialog)
        return FALSE;
    int id = static_cast<int>(wParam);
    auto buttons = ButtonsOf(window->dialog->messageBoxStyle);
    auto has = [&](int want) {
        return std::any_of(buttons.begin(), buttons.end(), [&](auto& b) { return b.id == want; });
    };
    // Escape and Close answer Cancel; a box with only an OK button takes them as OK, and a
    // Yes/No box ignores them.
    if (id == IDCANCEL && !has(IDCANCEL)) {
        // Abort/Retry/Ignore has no Cancel either, so it ignores Escape and Close just as Yes/No
        // does.
        if (buttons.size() == 1)
            id = IDOK;
        else
            return TRUE;
    }
    // An id that isn't one of the box's buttons is swallowed and the box stays open.
    if (has(id))
        EndDialog(hwnd, id);
    return TRUE;
}

std::string OwnerName(HWND owner)
{
    Window* window = FindWindowRecord(owner);
    return window ? TranscriptName(*window) : "none";
}
}  // namespace

}  // namespace plat

using namespace plat;

// Blocks in the modal loop and returns the id of the chosen button, or IDCANCEL when the dialog
// can't be created. A null caption becomes "Error", a null text an empty one.
int MessageBox(HWND owner, LPCSTR textIn, LPCSTR captionIn, UINT style)
{
    PLAT_REQUIRE_SESSION_LOCK();
    std::string text = textIn ? textIn : "";
    std::string caption = captionIn ? captionIn : "Error";
    // The owner passed in may be a child; its top-level window is the one to disable and to own
    // the box.
    HWND ownerTop = owner ? TopLevelOf(owner) : nullptr;
    char styleText[16];
    std::snprintf(styleText, sizeof styleText, "0x%04X", style & 0xFFFF);
    Record("messagebox owner=" + (ownerTop ? OwnerName(ownerTop) : std::string("none")) +
           " caption=" + QuoteAnsi(caption) + " style=" + styleText + " text=" + QuoteAnsi(text));

    // Layout, in dialog units.
    auto buttons = ButtonsOf(style);
    bool icon = (style & MB_ICONMASK) != 0;
    auto [lines, widest] = MeasureText(text);
    int textX = icon ? 32 : 8, textW = std::max(widest * 4, 24), textH = lines * 8;
    int buttonW = 40, buttonH = 14, gap = 6;
    int buttonsW =
        static_cast<int>(buttons.size()) * buttonW + (static_cast<int>(buttons.size()) - 1) * gap;
    // For "Save changes?" with an icon and Yes/No: the text is 13 * 4 = 52 wide at 32, the buttons
    // take 86, so the width is max(92, 102) = 102. The icon's 20 outweighs one text line of 8, so
    // top is 34 and the height 56.
    int width = std::max(textX + textW + 8, buttonsW + 16);
    int top = std::max(textH, icon ? 20 : 0) + 14;
    int height = top + buttonH + 8;

    // Must be complete before the template below takes its data pointer, since a further push_back
    // could move the elements.
    std::vector<res::ControlTemplate> controls;
    std::vector<std::string> keep{text};
    if (icon) {
        controls.push_back({"STATIC", "", kIconId, 8, 6, 20, 20,
                            WS_CHILD | WS_VISIBLE | SS_ICON | (style & MB_ICONMASK)});
    }
    controls.push_back({"STATIC", keep[0].c_str(), kTextId, static_cast<int16_t>(textX), 8,
                        static_cast<int16_t>(textW), static_cast<int16_t>(textH),
                        WS_CHILD | WS_VISIBLE | SS_LEFT});
    // MB_DEFBUTTON2 (0x100) gives index 1. MB_DEFBUTTON3 on a Yes/No box gives 2, which is out of
    // range and falls back to the first button.
    UINT defaultIndex = (style & MB_DEFMASK) >> 8;
    if (defaultIndex >= buttons.size())
        defaultIndex = 0;
    int x = (width - buttonsW) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        controls.push_back(
            {"BUTTON", buttons[i].text, static_cast<uint16_t>(buttons[i].id),
             static_cast<int16_t>(x), static_cast<int16_t>(top), static_cast<int16_t>(buttonW),
             static_cast<int16_t>(buttonH),
             static_cast<uint32_t>(WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                   (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON))});
        x += buttonW + gap;
    }
    // Centred on the screen, in dialog units.
    const int screenWidthUnits = ScreenWidth() * 4 / 6, screenHeightUnits = ScreenHeight() * 8 / 13;
    // A unit counts as 6/4 pixels across and 13/8 down, so 640 by 480 is 426 by 295 units and a
    // 102 by 56 box lands at (162, 119). DS_ABSALIGN makes that a screen position instead of one
    // relative to the owner.
    res::DialogTemplate box{"",
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN,
                            static_cast<int16_t>((screenWidthUnits - width) / 2),
                            static_cast<int16_t>((screenHeightUnits - height) / 2),
                            static_cast<int16_t>(width),
                            static_cast<int16_t>(height),
                            caption.c_str(),
                            "",
                            8,
                            "MS Sans Serif",
                            controls.data(),
                            controls.size()};

    // Which windows the box keeps from taking input while it is shown.
    std::vector<HWND> disabled;
    Task* task = CurrentTask();
    // Collected before the box exists, so it can't disable itself. Windows already disabled, say
    // by an outer box, are left out, so the end of this call doesn't enable them too early.
    if (style & (MB_TASKMODAL | MB_SYSTEMMODAL)) {
        for (Window* window : Windows().All())
            if (!window->IsChild() && window->enabled && window->visible &&
                ((style & MB_SYSTEMMODAL) || window->task == task))
                disabled.push_back(window->handle);
    } else if (ownerTop && IsWindowEnabled(ownerTop)) {
        disabled.push_back(ownerTop);
    }
    // Read before disabling and creating windows, either of which can move the focus.
    HWND previousFocus = FocusWindow();
    HWND hwnd = nullptr;
    {
        // The box comes up as one change of the screen.
        ScreenChangeBatch batch;
        for (HWND h : disabled)
            EnableWindow(h, FALSE);
        hwnd = CreateDialogFromTemplate(nullptr, box, ownerTop, MessageBoxProc, 0, true, "");
        if (hwnd) {
            Window* window = FindWindowRecord(hwnd);
            // These fields must be set before the modal loop starts, because MessageBoxProc reads
            // the style when a command arrives.
            window->dialog->isMessageBox = true;
            window->dialog->messageBoxStyle = style;
            window->dialog->ownerDisabledByDialog =
                ownerTop && std::find(disabled.begin(), disabled.end(), ownerTop) != disabled.end();
            if (HWND button = GetDlgItem(hwnd, buttons[defaultIndex].id))
                SetFocus(button);
        }
    }
    int result = IDCANCEL;
    if (hwnd)
        result = RunModalLoop(hwnd);
    // The owner is enabled before the box is destroyed, so that it can take the activation back.
    // The batch lasts until the return and covers the focus change too.
    ScreenChangeBatch batch;
    for (HWND h : disabled)
        EnableWindow(h, TRUE);
    if (hwnd)
        DestroyWindow(hwnd);
    // The loop ran other code meanwhile, which may have destroyed that window.
    if (IsWindow(previousFocus))
        SetFocus(previousFocus);
    return result;
}
