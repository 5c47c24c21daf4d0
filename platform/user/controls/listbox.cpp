// List boxes. A sorted list box keeps its entries in order itself (LBS_SORT), comparing them
// without regard to case; the combo box leaves its sorting here.
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "user/controls/control_scroll.h"
#include "user/controls/control_state.h"
#include "user/controls/listbox_data.h"
#include "user/focus.h"
#include "user/messages_internal.h"
#include "user/system_classes.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace plat {

// Upper-cases both texts and reduces the result of strcmp to -1, 0 or 1, so "abc" against "ABD"
// gives -1. A text that begins another sorts before it.
int AnsiCompareNoCase(const std::string& a, const std::string& b)
{
    std::string ua = AnsiUpper(a), ub = AnsiUpper(b);
    int result = std::strcmp(ua.c_str(), ub.c_str());
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

namespace {
constexpr LRESULT kError = LB_ERR;

// The size check keeps an entry shorter than the prefix from matching. An empty prefix matches any
// entry.
bool StartsWithNoCase(const std::string& entry, const std::string& prefix)
{
    return entry.size() >= prefix.size() &&
           AnsiCompareNoCase(entry.substr(0, prefix.size()), prefix) == 0;
}

// The first entry after `start` (searching round the end) that begins with the prefix.
int FindPrefix(const ListBoxData& data, int start, const std::string& prefix)
{
    int count = static_cast<int>(data.entries.size());
    for (int i = 1; i <= count; ++i) {
        // With 5 entries and start 3 the order is 4, 0, 1, 2, 3, so the start entry itself is
        // tried last and a repeated search steps through the matches. Any negative start begins at
        // entry 0. An empty list never gets here, which keeps the remainder from dividing by zero.
        int index = ((start < 0 ? -1 : start) + i) % count;
        if (StartsWithNoCase(data.entries[static_cast<std::size_t>(index)], prefix))
            return index;
    }
    return -1;
}

// The list of a combo box always tells the combo box; another list box only with LBS_NOTIFY.
bool InComboBox(const Window& window)
{
    // The parent is looked up by handle and told by its class name; a list without a parent record
    // counts as standing alone.
    const Window* parent = FindWindowRecord(window.parent);
    return parent && parent->className == "COMBOBOX";
}

void Notify(HWND hwnd, const Window& window, WORD code)
{
    if ((window.style & LBS_NOTIFY) || InComboBox(window))
        NotifyParent(hwnd, code);
}

// The entries that show at once.
int ShownEntries(const Window& window)
{
    // A row that shows only in part is not counted, and a list lower than one row still counts as
    // showing one entry.
    return std::max(1, static_cast<int>(ControlViewSize(window, false, false).height) / kRowHeight);
}

// Keeps the range of the list's bar (its first entry that shows) in step with its entries and
// size. The bar shows only while the entries do not all fit, unless LBS_DISABLENOSCROLL keeps
// it (without a thumb).
void SyncView(Window& window)
{
    const ListBoxData* data = ControlStateOf<ListBoxData>(window);
    if (!data)
        return;
    const int count = static_cast<int>(data->entries.size());
    const int shown = ShownEntries(window);
    SetViewRange(window.vertical, count, shown);
    const bool hidden = count <= shown && !(window.style & LBS_DISABLENOSCROLL);
    // SyncView runs after every message, even one that only asks for something, so the screen is
    // marked as changed only when the bar really appears or goes.
    if (window.vertical.hidden != hidden) {
        window.vertical.hidden = hidden;
        ScreenChanged();
    }
}

// Selects entry `index` (one the list has) and scrolls the list as little as brings it into
// view.
void SetSelection(Window& window, ListBoxData& data, int index)
{
    data.selection = index;
    // The bar's range must match the entries before it is scrolled: an entry added in this same
    // message may lie beyond the old range.
    SyncView(window);
    const int shown = ShownEntries(window);
    // With 5 rows showing from entry 0, selecting entry 7 asks for position 7 - 5 + 1 = 3, which
    // puts it on the last row. Selecting an entry above the view puts it on the first row, and one
    // already in view moves nothing.
    ScrollBarState& bar = window.vertical;
    if (index < bar.pos)
        ScrollViewTo(bar, index);
    else if (index >= bar.pos + shown)
        ScrollViewTo(bar, index - shown + 1);
    ScreenChanged();
}

LRESULT ListBoxMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace

// Handles the message first and then brings the scroll bar in step, so the cases that change the
// entries need not do it themselves. The record is looked up afresh afterwards because handling
// the message may have destroyed the window.
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = ListBoxMessage(hwnd, message, wParam, lParam);
    if (Window* window = FindWindowRecord(hwnd); window && !window->destroying)
        SyncView(*window);
    return result;
}

namespace {
LRESULT ListBoxMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return 0;
    ListBoxData* state = ControlStateOf<ListBoxData>(*window);
    if (!state)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ListBoxData& data = *state;
    const char* text = reinterpret_cast<const char*>(lParam);
    int count = static_cast<int>(data.entries.size());
    // Only the low 16 bits count, and they are read as signed: 0xFFFF becomes -1, which the
    // searches take as "from the first entry" and LB_INSERTSTRING as "at the end".
    int index = static_cast<int>(static_cast<int16_t>(wParam));
    switch (message) {
        case LB_ADDSTRING: {
            std::string entry = text ? text : "";
            std::string key = AnsiUpper(entry);
            int position = count;
            // upper_bound puts a new entry after those equal to it: with keys APPLE and PEAR,
            // adding "apple" gives position 1. This relies on the keys being in order already.
            // Without LBS_SORT the entry goes to the end.
            if (window->style & LBS_SORT)
                position = static_cast<int>(
                    std::upper_bound(data.sortKeys.begin(), data.sortKeys.end(), key) -
                    data.sortKeys.begin());
            // The three vectors share one index, so each insertion or removal must touch all of
            // them at the same position.
            data.entries.insert(data.entries.begin() + position, std::move(entry));
            data.sortKeys.insert(data.sortKeys.begin() + position, std::move(key));
            data.itemData.insert(data.itemData.begin() + position, 0);
            // The selection follows its entry, not its number: with entry 2 selected, an insertion
            // at 2 makes it 3. No selection (-1) stays below any position and is left alone.
            if (data.selection >= position)
                ++data.selection;
            ScreenChanged();
            return position;
        }
        case LB_INSERTSTRING: {
            // A negative position or one past the end appends. LBS_SORT plays no part here: the
            // caller's position is taken as it is.
            int position = index < 0 || index > count ? count : index;
            data.entries.insert(data.entries.begin() + position, text ? text : "");
            data.sortKeys.insert(data.sortKeys.begin() + position,
                                 AnsiUpper(data.entries[static_cast<std::size_t>(position)]));
            data.itemData.insert(data.itemData.begin() + position, 0);
            if (data.selection >= position)
                ++data.selection;
            ScreenChanged();
            return position;
        }
        case LB_DELETESTRING:
            if (index < 0 || index >= count)
                return kError;
            data.entries.erase(data.entries.begin() + index);
            data.sortKeys.erase(data.sortKeys.begin() + index);
            data.itemData.erase(data.itemData.begin() + index);
            // Removing the selected entry leaves nothing selected; removing one before it moves
            // the selection down by one, so that it stays on the same entry.
            if (data.selection == index)
                data.selection = -1;
            else if (data.selection > index)
                --data.selection;
            ScreenChanged();
            // `count` was taken before the removal, so this is the number of entries left.
            return count - 1;
        case LB_RESETCONTENT:
            data.entries.clear();
            data.sortKeys.clear();
            data.itemData.clear();
            data.selection = -1;
            window->vertical.pos = 0;
            ScreenChanged();
            return 0;
        case LB_GETCOUNT:
            return count;
        case LB_GETCURSEL:
            return data.selection;
        case LB_SETCURSEL:
            if (index < -1 || index >= count) {
                data.selection = -1;
                ScreenChanged();
                return kError;
            }
            SetSelection(*window, data, index);
            return index;
        case LB_GETTEXTLEN:
            return index < 0 || index >= count
                       ? kError
                       : static_cast<LRESULT>(data.entries[static_cast<std::size_t>(index)].size());
        case LB_GETTEXT: {
            if (index < 0 || index >= count || !lParam)
                return kError;
            const std::string& entry = data.entries[static_cast<std::size_t>(index)];
            // The terminating zero is copied too, so the caller's buffer needs one byte more than
            // LB_GETTEXTLEN reports. The result leaves that byte out.
            std::memcpy(reinterpret_cast<char*>(lParam), entry.c_str(), entry.size() + 1);
            return static_cast<LRESULT>(entry.size());
        }
        case LB_GETITEMDATA:
            return index < 0 || index >= count ? kError
                                               : data.itemData[static_cast<std::size_t>(index)];
        case LB_SETITEMDATA:
            if (index < 0 || index >= count)
                return kError;
            data.itemData[static_cast<std::size_t>(index)] = lParam;
            ScreenChanged();
            return 0;
        case LB_FINDSTRING:
            return count == 0 ? kError : FindPrefix(data, index, text ? text : "");
        case LB_SELECTSTRING: {
            // The search begins after entry `index` and goes round the end. When nothing matches,
            // the old selection stays.
            int found = count == 0 ? -1 : FindPrefix(data, index, text ? text : "");
            if (found < 0)
                return kError;
            SetSelection(*window, data, found);
            return found;
        }
        case WM_PLAT_LISTCLICK:
            if (!window->enabled || index < 0 || index >= count)
                return 0;
            // A list inside a combo box does not take the focus when clicked. For another list,
            // SetFocus can run window procedures that destroy it, so the record is looked up again
            // before it is used.
            if (!InComboBox(*window) && FocusWindow() != hwnd) {
                SetFocus(hwnd);
                if ((window = FindWindowRecord(hwnd)) == nullptr)
                    return 0;
            }
            SetSelection(*window, data, index);
            Notify(hwnd, *window, LBN_SELCHANGE);
            // A nonzero lParam marks a double click, which is told after the change of selection.
            // The owner may have destroyed the list on hearing the first notice, hence another
            // lookup.
            if (lParam && (window = FindWindowRecord(hwnd)) != nullptr)
                Notify(hwnd, *window, LBN_DBLCLK);
            return 0;
        case LB_GETTOPINDEX:
            return window->vertical.pos;
        case LB_SETTOPINDEX:
            // The entry goes to the top, or as near it as the end of the list allows.
            if (index < 0 || index >= count)
                return kError;
            // Brings the range up to date first, so that the scrolling below is held to the
            // entries the list has now.
            SyncView(*window);
            ScrollViewTo(window->vertical, index);
            return 0;
        case WM_VSCROLL: {
            SyncView(*window);
            const int to = ScrolledTo(window->vertical, static_cast<int>(LOWORD(wParam)),
                                      ThumbOf(lParam), ShownEntries(*window) - 1);
            ScrollViewTo(window->vertical, to);
            return 0;
        }
        case WM_PLAT_VIEW:
            SyncView(*window);
            // The position is capped before it is narrowed to int; a very large wParam could
            // otherwise turn negative.
            ScrollViewTo(window->vertical, static_cast<int>(std::min<WPARAM>(wParam, INT_MAX)));
            return 0;
        case WM_GETDLGCODE:
            // Asks the dialog to leave arrow keys and characters to the list instead of using them
            // to move between controls.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
}  // namespace

}  // namespace plat
