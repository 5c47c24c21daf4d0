// Edit controls: a line (or, with ES_MULTILINE, several) of text that a person types.
//
// Typing reaches the control as the whole new text (the display edits in its own field), or,
// in a long multiline text that the display shows a part at a time, as the new text of some of
// its lines; the control applies its rules — the limit, ES_UPPERCASE, ES_LOWERCASE, CR LF line
// ends in a multiline one — and notifies its parent.
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "user/controls/control_scroll.h"
#include "user/controls/control_state.h"
#include "user/controls/edit_data.h"
#include "user/focus.h"
#include "user/messages_internal.h"
#include "user/system_classes.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace plat {

namespace {
std::string AnsiLower(std::string text)
{
    for (auto& c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
            c = static_cast<char>(u + 0x20);
    }
    return text;
}

// What a person types, as the control's style lets it in.
std::string Typed(const Window& window, std::string text)
{
    // A multiline edit on Windows ends its lines with CR LF, whatever key made them.
    if (!(window.style & ES_MULTILINE))
        text = text.substr(0, text.find('\n'));
    else
        text = WithCrLf(text);
    if (window.style & ES_UPPERCASE)
        text = AnsiUpper(std::move(text));
    else if (window.style & ES_LOWERCASE)
        text = AnsiLower(std::move(text));
    return text;
}

int SelectionOffset(std::size_t offset)
{
    return static_cast<int>(std::min<std::size_t>(offset, INT_MAX));
}

// Replaces bytes [start, end) of the text with what was typed, cut to the limit.
void ApplyTyping(HWND hwnd, Window& window, std::size_t start, std::size_t end, std::string typed)
{
    EditData* state = ControlStateOf<EditData>(window);
    if (!state)
        return;
    EditData& data = *state;
    std::size_t kept = window.text.size() - (end - start);
    std::size_t room = static_cast<std::size_t>(std::max(0, data.limit));
    bool cut = kept + typed.size() > room;
    if (cut)
        typed.resize(room > kept ? room - kept : 0);
    std::size_t caret = start + typed.size();
    ReplaceTextPart(hwnd, start, end - start, typed);
    data.selStart = data.selEnd = SelectionOffset(caret);
    data.modified = true;
    if (cut)
        NotifyParent(hwnd, EN_MAXTEXT);
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

// Typing into lines [first, first + count) of the text, which the display showed; false when the
// text has no such lines (it changed meanwhile).
bool ApplyLineTyping(HWND hwnd, Window& window, std::size_t first, std::size_t count,
                     std::string typed)
{
    const TextLines& lines = EditLinesOf(window);
    if (count == 0 || first >= lines.Count() || count > lines.Count() - first)
        return false;
    auto [start, end] = lines.Span(window.text, first, count);
    ApplyTyping(hwnd, window, start, end, Typed(window, std::move(typed)));
    return true;
}

// A multiline control that neither scrolls sideways nor has a horizontal bar wraps its lines
// at its width, as on Windows.
bool Wraps(const Window& window)
{
    return (window.style & ES_MULTILINE) && !(window.style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

struct EditView {
    int rows = 1;     // rows that show at once
    int columns = 1;  // columns that show at once
};

// The longest line and, when the control wraps, the rows its lines take (each wraps after as
// many average characters as fit), worked out once per change of the text or of the width.
void Measure(Window& window, EditData& data, int textWidth)
{
    const bool wraps = Wraps(window);
    if (data.measured && data.measuredRevision == window.textRevision &&
        (!wraps || data.wrapWidth == textWidth))
        return;
    const TextLines& lines = EditLinesOf(window);
    const std::size_t perRow = static_cast<std::size_t>(std::max(1, textWidth / kColumnWidth));
    std::size_t widest = 0, rows = 0;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::size_t length = lines.Line(window.text, i).size();
        widest = std::max(widest, length);
        rows += wraps ? std::max<std::size_t>(1, (length + perRow - 1) / perRow) : 1;
    }
    data.widest = static_cast<int>(std::min<std::size_t>(widest, INT_MAX));
    data.wrappedRows = static_cast<int>(std::min<std::size_t>(rows, INT_MAX));
    data.wrapWidth = textWidth;
    data.measuredRevision = window.textRevision;
    data.measured = true;
}

// Keeps the ranges of a multiline control's bars (its view's first row and column) in step
// with its text and size.
EditView SyncView(Window& window)
{
    if (!(window.style & ES_MULTILINE))
        return {};
    const ViewSize view =
        ControlViewSize(window, window.style & WS_VSCROLL, window.style & WS_HSCROLL);
    // The text stands 2 pixels in from each side.
    const int textWidth = std::max(0, view.width - 4);
    EditData* state = ControlStateOf<EditData>(window);
    if (!state)
        return {};
    const EditData& data = *state;
    Measure(window, *state, textWidth);
    EditView shown{std::max(1, view.height / kRowHeight), std::max(1, textWidth / kColumnWidth)};
    SetViewRange(window.vertical, data.wrappedRows, shown.rows);
    SetViewRange(window.horizontal, Wraps(window) ? 0 : data.widest, shown.columns);
    return shown;
}

// A click on a bar (or the wheel): the parent hears of it before the view moves, as on Windows.
LRESULT ScrollMessage(HWND hwnd, Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!(window.style & ES_MULTILINE))
        return 0;
    const bool vertical = message == WM_VSCROLL;
    const EditView shown = SyncView(window);
    ScrollBarState& bar = vertical ? window.vertical : window.horizontal;
    // A page is the view less one line; sideways, the view's width.
    const int page = vertical ? shown.rows - 1 : shown.columns;
    const int to = std::clamp(
        ScrolledTo(bar, static_cast<int>(LOWORD(wParam)), ThumbOf(lParam), page), bar.min, bar.max);
    if (to == bar.pos)
        return 0;
    NotifyParent(hwnd, vertical ? EN_VSCROLL : EN_HSCROLL);
    Window* after = FindWindowRecord(hwnd);
    if (after)
        ScrollViewTo(vertical ? after->vertical : after->horizontal, to);
    return 0;
}

LRESULT EditMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace

const TextLines& EditLinesOf(Window& window)
{
    PLAT_REQUIRE_SESSION_LOCK();
    EditData* state = ControlStateOf<EditData>(window);
    if (!state) {
        static const TextLines kNone;
        return kNone;
    }
    EditData& data = *state;
    if (!data.linesIndexed || data.linesRevision != window.textRevision) {
        data.lines.Index(window.text);
        data.linesRevision = window.textRevision;
        data.linesIndexed = true;
    }
    return data.lines;
}

std::string AnsiUpper(std::string text)
{
    for (auto& c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
            c = static_cast<char>(u - 0x20);
    }
    return text;
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = EditMessage(hwnd, message, wParam, lParam);
    if (Window* window = FindWindowRecord(hwnd); window && !window->destroying)
        SyncView(*window);
    return result;
}

namespace {
LRESULT EditMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return 0;
    EditData* state = ControlStateOf<EditData>(*window);
    if (!state)
        return DefWindowProc(hwnd, message, wParam, lParam);
    EditData& data = *state;
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
                   ((window->style & ES_MULTILINE) && (window->style & ES_WANTRETURN)
                        ? DLGC_WANTALLKEYS
                        : 0);
        case WM_SETTEXT: {
            DefWindowProc(hwnd, message, wParam, lParam);
            data.selStart = data.selEnd = 0;
            data.modified = false;
            // A text set by the program shows from its start.
            window->vertical.pos = window->horizontal.pos = 0;
            NotifyParent(hwnd, EN_UPDATE);
            NotifyParent(hwnd, EN_CHANGE);
            return TRUE;
        }
        case WM_PLAT_TYPE:
            if (!window->enabled || (window->style & ES_READONLY))
                return 0;
            if (FocusWindow() != hwnd)
                SetFocus(hwnd);
            if ((window = FindWindowRecord(hwnd)) != nullptr)
                ApplyTyping(hwnd, *window, 0, window->text.size(),
                            Typed(*window, reinterpret_cast<const char*>(lParam)));
            return 0;
        case WM_PLAT_TYPELINES:
            if (!window->enabled || (window->style & ES_READONLY) ||
                !(window->style & ES_MULTILINE))
                return FALSE;
            if (FocusWindow() != hwnd)
                SetFocus(hwnd);
            if ((window = FindWindowRecord(hwnd)) == nullptr)
                return FALSE;
            return ApplyLineTyping(hwnd, *window, static_cast<std::size_t>(wParam & 0xFFFFFFFFu),
                                   static_cast<std::size_t>(wParam >> 32),
                                   reinterpret_cast<const char*>(lParam));
        case WM_LBUTTONDOWN:
            if (window->enabled && FocusWindow() != hwnd)
                SetFocus(hwnd);
            return 0;
        case WM_PLAT_CARET: {
            // Where the click put the caret: the control's selection, without notifications.
            int length = static_cast<int>(window->text.size());
            data.selStart =
                std::clamp(static_cast<int>(std::min<WPARAM>(wParam, INT_MAX)), 0, length);
            data.selEnd =
                std::clamp(static_cast<int>(std::min<LPARAM>(std::max<LPARAM>(lParam, 0), INT_MAX)),
                           0, length);
            ScreenChanged();
            return 0;
        }
        case EM_LIMITTEXT:
            // Windows 3.1 takes a 16-bit limit; a program here may give a larger one.
            data.limit = wParam == 0 ? 30000 : static_cast<int>(std::min<WPARAM>(wParam, INT_MAX));
            return 0;
        case EM_GETMODIFY:
            return data.modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            data.modified = wParam != 0;
            return 0;
        case EM_GETLINECOUNT:
            return (window->style & ES_MULTILINE)
                       ? static_cast<LRESULT>(EditLinesOf(*window).Count())
                       : 1;
        case EM_SETSEL: {
            int length = static_cast<int>(window->text.size());
            int start = static_cast<int16_t>(LOWORD(lParam)),
                end = static_cast<int16_t>(HIWORD(lParam));
            if (start == -1) {
                // No selection any more; the caret stays where the selection ended.
                data.selStart = data.selEnd;
                ScreenChanged();
                return TRUE;
            }
            if (start < 0 || end < 0)
                end = length;
            data.selStart = std::clamp(start < 0 ? 0 : start, 0, length);
            data.selEnd = std::clamp(end, 0, length);
            ScreenChanged();
            return TRUE;
        }
        case EM_GETSEL:
            return MAKELONG(data.selStart, data.selEnd);
        case WM_VSCROLL:
        case WM_HSCROLL:
            return ScrollMessage(hwnd, *window, message, wParam, lParam);
        case EM_GETFIRSTVISIBLELINE:
            return (window->style & ES_MULTILINE) ? window->vertical.pos : 0;
        case EM_LINESCROLL:
            // Lines down in the low word, columns right in the high word.
            if (!(window->style & ES_MULTILINE))
                return FALSE;
            SyncView(*window);
            ScrollViewTo(window->vertical,
                         window->vertical.pos + static_cast<int16_t>(LOWORD(lParam)));
            ScrollViewTo(window->horizontal,
                         window->horizontal.pos + static_cast<int16_t>(HIWORD(lParam)));
            return TRUE;
        case WM_PLAT_VIEW:
            // The display scrolled the field itself (the caret went past its edge).
            if (!(window->style & ES_MULTILINE))
                return 0;
            SyncView(*window);
            ScrollViewTo(window->vertical, static_cast<int>(std::min<WPARAM>(wParam, INT_MAX)));
            ScrollViewTo(window->horizontal,
                         static_cast<int>(std::clamp<LPARAM>(lParam, 0, INT_MAX)));
            return 0;
        case WM_SETFOCUS:
            NotifyParent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            NotifyParent(hwnd, EN_KILLFOCUS);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
}  // namespace

}  // namespace plat
