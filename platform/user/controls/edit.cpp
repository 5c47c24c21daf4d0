// Edit controls: a line (or, with ES_MULTILINE, several) of text that a person types.
//
// Typing reaches the control as the whole new text (the display edits in its own field); the
// control applies its rules — the limit, ES_UPPERCASE, ES_LOWERCASE — and notifies its parent.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "kernel/session.h"
#include "user/controls/edit_data.h"
#include "user/messages_internal.h"
#include "user/system_classes.h"

namespace plat {

EditData& EditDataOf(Window& window) {
    if (!window.control) window.control = std::make_unique<EditData>();
    return static_cast<EditData&>(*window.control);
}

namespace {
std::string AnsiLower(std::string text) {
    for (auto& c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) c = static_cast<char>(u + 0x20);
    }
    return text;
}

void ApplyTyping(HWND hwnd, Window& window, std::string text) {
    EditData& data = EditDataOf(window);
    if (!(window.style & ES_MULTILINE)) text = text.substr(0, text.find('\n'));
    if (window.style & ES_UPPERCASE) text = AnsiUpper(std::move(text));
    else if (window.style & ES_LOWERCASE) text = AnsiLower(std::move(text));
    bool cut = static_cast<int>(text.size()) > data.limit;
    if (cut) text.resize(static_cast<std::size_t>(data.limit));
    StoreText(hwnd, text);
    data.selStart = data.selEnd = static_cast<int>(text.size());
    if (cut) NotifyParent(hwnd, EN_MAXTEXT);
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}
}  // namespace

std::string AnsiUpper(std::string text) {
    for (auto& c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = static_cast<char>(u - 0x20);
    }
    return text;
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindowRecord(hwnd);
    if (!window) return 0;
    EditData& data = EditDataOf(*window);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
               ((window->style & ES_MULTILINE) && (window->style & ES_WANTRETURN) ? DLGC_WANTALLKEYS : 0);
    case WM_SETTEXT: {
        DefWindowProc(hwnd, message, wParam, lParam);
        data.selStart = data.selEnd = 0;
        NotifyParent(hwnd, EN_UPDATE);
        NotifyParent(hwnd, EN_CHANGE);
        return TRUE;
    }
    case WM_PLAT_TYPE:
        if (!window->enabled || (window->style & ES_READONLY)) return 0;
        if (FocusWindow() != hwnd) SetFocus(hwnd);
        if ((window = FindWindowRecord(hwnd)) != nullptr) ApplyTyping(hwnd, *window, reinterpret_cast<const char*>(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        if (window->enabled && FocusWindow() != hwnd) SetFocus(hwnd);
        return 0;
    case EM_LIMITTEXT:
        data.limit = wParam == 0 ? 30000 : static_cast<int>(wParam);
        return 0;
    case EM_SETSEL: {
        int length = static_cast<int>(window->text.size());
        int start = static_cast<int16_t>(LOWORD(lParam)), end = static_cast<int16_t>(HIWORD(lParam));
        if (start < 0 || end < 0 || HIWORD(lParam) == 0xFFFF) end = length;
        data.selStart = std::clamp(start < 0 ? 0 : start, 0, length);
        data.selEnd = std::clamp(end, 0, length);
        ScreenChanged();
        return TRUE;
    }
    case EM_GETSEL:
        return MAKELONG(data.selStart, data.selEnd);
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

}  // namespace plat
