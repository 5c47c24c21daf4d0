// Combo boxes, built from an edit control and a list box as Windows builds them. The combo box
// forwards its list messages to the list box, so sorting lives there; selecting a list entry
// puts its text in the edit field.
//
// Only the simple style (CBS_SIMPLE, the list always shown below the edit field) is drawn as
// such; the drop-down styles behave the same here.
#include "kernel/session.h"
#include "user/controls/control_state.h"
#include "user/controls/edit_data.h"
#include "user/controls/listbox_data.h"
#include "user/focus.h"
#include "user/messages_internal.h"
#include "user/system_classes.h"

#include <cstring>

namespace plat {

namespace {
// The children's ids, by which the WM_COMMAND case tells whose notification it has.
constexpr int kListId = 1000;
constexpr int kEditId = 1001;
constexpr int kEditHeight = 20;

// Both child windows are null until Create has made them while WM_CREATE is handled.
struct ComboData : ControlData {
    static constexpr const char* kClassName = "COMBOBOX";
    HWND edit = nullptr;
    HWND list = nullptr;
    bool settingText = false;  // the combo box itself changes the edit text: no CBN_EDITCHANGE
};

void SetEditText(ComboData& data, const std::string& text, bool selectAll)
{
    // The edit control sends EN_UPDATE and EN_CHANGE while it handles WM_SETTEXT, so the flag has
    // to be up for the whole call for the WM_COMMAND case to drop them.
    data.settingText = true;
    SendInternal(data.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    data.settingText = false;
    // The edit control reads the halves as signed 16-bit numbers: start 0 and end 0xFFFF, which is
    // -1 and means the end of the text, so everything is selected.
    if (selectAll)
        SendInternal(data.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

std::string EntryText(ComboData& data, int index)
{
    // The list answers a negative length for an index it does not have; the text is then empty.
    LRESULT length = SendInternal(data.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return {};
    // LB_GETTEXT also writes a terminating zero: "abc" has length 3, needs 4 bytes and is cut back
    // to 3 afterwards.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendInternal(data.list, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Program code changed the edit text through a combo box message: the transcript shows it.
void ShowSelection(HWND hwnd, ComboData& data, int index)
{
    // A negative index means no selection and empties the edit field.
    std::string text = index >= 0 ? EntryText(data, index) : std::string();
    if (Window* window = FindWindowRecord(hwnd))
        RecordSetText(*window, text);
    SetEditText(data, text, true);
}

LRESULT Create(HWND hwnd, Window& window)
{
    ComboData* state = ControlStateOf<ComboData>(window);
    // An answer of -1 to WM_CREATE makes the creation of the combo box fail.
    if (!state)
        return -1;
    ComboData& data = *state;
    int width = window.rect.right - window.rect.left, height = window.rect.bottom - window.rect.top;
    DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_LEFT;
    if (window.style & CBS_AUTOHSCROLL)
        editStyle |= ES_AUTOHSCROLL;
    if (window.style & CBS_OEMCONVERT)
        editStyle |= ES_OEMCONVERT;
    // Without LBS_NOTIFY the list would not report selections and double clicks, and the edit
    // field would not follow it.
    DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY;
    if (window.style & CBS_SORT)
        listStyle |= LBS_SORT;
    if (window.style & WS_VSCROLL)
        listStyle |= WS_VSCROLL;
    HINSTANCE instance = window.instance;
    // For a child window the menu argument carries its id.
    data.edit = CreateWindow("EDIT", "", editStyle, 0, 0, width, kEditHeight, hwnd,
                             reinterpret_cast<HMENU>(kEditId), instance, nullptr);
    // The list begins 2 pixels below the edit field and takes the rest: in a combo box 100 pixels
    // high it starts at 22 and is 78 high.
    data.list =
        CreateWindow("LISTBOX", "", listStyle, 0, kEditHeight + 2, width, height - kEditHeight - 2,
                     hwnd, reinterpret_cast<HMENU>(kListId), instance, nullptr);
    return data.edit && data.list ? 0 : -1;
}
}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return 0;
    if (message == WM_CREATE)
        return Create(hwnd, *window);
    ComboData* state = ControlStateOf<ComboData>(*window);
    if (!state)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ComboData& data = *state;
    switch (message) {
        case WM_COMMAND: {
            // The messages use the 16-bit packing: wParam is the child's id alone, and the code is
            // in the high word of lParam.
            WORD code = HIWORD(lParam);
            if (wParam == kListId && code == LBN_SELCHANGE) {
                int selection = static_cast<int>(SendInternal(data.list, LB_GETCURSEL, 0, 0));
                // The edit field is filled before the parent is told, so a handler of
                // CBN_SELCHANGE that asks for the text gets the new entry.
                if (selection >= 0)
                    SetEditText(data, EntryText(data, selection), true);
                NotifyParent(hwnd, CBN_SELCHANGE);
            } else if (wParam == kListId && code == LBN_DBLCLK) {
                NotifyParent(hwnd, CBN_DBLCLK);
            } else if (wParam == kEditId && !data.settingText && code == EN_CHANGE) {
                // Reached for changes that did not come from SetEditText, such as typing.
                NotifyParent(hwnd, CBN_EDITCHANGE);
            } else if (wParam == kEditId && !data.settingText && code == EN_UPDATE) {
                NotifyParent(hwnd, CBN_EDITUPDATE);
            } else if (wParam == kEditId && code == EN_SETFOCUS) {
                // The edit field holds the focus for the whole combo box, so its focus
                // notifications are passed on as the combo box's own.
                NotifyParent(hwnd, CBN_SETFOCUS);
            } else if (wParam == kEditId && code == EN_KILLFOCUS) {
                NotifyParent(hwnd, CBN_KILLFOCUS);
            }
            return 0;
        }
        case WM_SETTEXT:
            // A null pointer counts as empty text. Unlike a list selection, text set this way is
            // not selected.
            SetEditText(data, lParam ? reinterpret_cast<const char*>(lParam) : "", false);
            return TRUE;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            // The combo box's text is the edit field's, so both the text and its length come from
            // there.
            return SendInternal(data.edit, message, wParam, lParam);
        case WM_SETFOCUS:
            SetFocus(data.edit);
            return 0;
        case WM_GETDLGCODE:
            return SendInternal(data.edit, WM_GETDLGCODE, wParam, lParam);
        case WM_PLAT_TYPE:
        case WM_LBUTTONDOWN:
            return SendInternal(data.edit, message, wParam, lParam);
        case WM_PLAT_LISTCLICK:
            if (!window->enabled)
                return 0;
            // A click in the list puts the focus in the edit field, not in the list. It is left
            // alone when already there, which spares the parent needless focus notifications.
            if (FocusWindow() != data.edit)
                SetFocus(data.edit);
            return SendInternal(data.list, message, wParam, lParam);
        case CB_ADDSTRING:
            // The list's answer goes back unchanged, here and in the cases below, so indexes and
            // error values are the list's own.
            return SendInternal(data.list, LB_ADDSTRING, wParam, lParam);
        case CB_INSERTSTRING:
            return SendInternal(data.list, LB_INSERTSTRING, wParam, lParam);
        case CB_DELETESTRING:
            return SendInternal(data.list, LB_DELETESTRING, wParam, lParam);
        case CB_GETCOUNT:
            return SendInternal(data.list, LB_GETCOUNT, wParam, lParam);
        case CB_GETCURSEL:
            return SendInternal(data.list, LB_GETCURSEL, wParam, lParam);
        case CB_GETLBTEXT:
            return SendInternal(data.list, LB_GETTEXT, wParam, lParam);
        case CB_GETLBTEXTLEN:
            return SendInternal(data.list, LB_GETTEXTLEN, wParam, lParam);
        case CB_FINDSTRING:
            return SendInternal(data.list, LB_FINDSTRING, wParam, lParam);
        case CB_RESETCONTENT:
            SendInternal(data.list, LB_RESETCONTENT, 0, 0);
            // With the entries gone, the edit field must not go on showing one of them.
            ShowSelection(hwnd, data, -1);
            return 0;
        case CB_SETCURSEL: {
            LRESULT result = SendInternal(data.list, LB_SETCURSEL, wParam, lParam);
            // A negative result clears the edit field, whereas CB_SELECTSTRING without a match
            // leaves it as it was.
            ShowSelection(hwnd, data, static_cast<int>(result));
            return result;
        }
        case CB_SELECTSTRING: {
            LRESULT result = SendInternal(data.list, LB_SELECTSTRING, wParam, lParam);
            if (result >= 0)
                ShowSelection(hwnd, data, static_cast<int>(result));
            return result;
        }
        case CB_LIMITTEXT:
            return SendInternal(data.edit, EM_LIMITTEXT, wParam, lParam);
        case CB_SETEDITSEL:
            // lParam already packs start and end as EM_SETSEL expects; wParam is not passed on.
            return SendInternal(data.edit, EM_SETSEL, 0, lParam);
        case CB_GETEDITSEL:
            return SendInternal(data.edit, EM_GETSEL, 0, 0);
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace plat
