// The platform's own messages and helpers shared by the window manager and the controls.
#pragma once

#include "windows.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

struct Window;

// Input that a display hands to a control, posted like the mouse and keyboard messages so
// that it reaches the control through its task's own message loop.
constexpr UINT WM_PLAT_TYPE =
    0x0390;  // lParam: the typed text (ANSI), the control's whole new text
constexpr UINT WM_PLAT_LISTCLICK = 0x0391;  // wParam: entry index; lParam: 1 for a double-click
// Typing into some lines of a multiline edit: lParam the lines' new text (ANSI, "\n" between
// lines); wParam packs the first line (low half) and how many lines it replaces (high half).
constexpr UINT WM_PLAT_TYPELINES = 0x0392;
// Activation that reaches a window on its own task: wParam the WM_ACTIVATE state, lParam the
// other window.
constexpr UINT WM_PLAT_ACTIVATION = 0x0393;
// A display's mouse on a window's frame: wParam 0 for a press, 1 for a double-click; lParam the
// point on the screen. The window's task asks it WM_NCHITTEST and sends the non-client message.
constexpr UINT WM_PLAT_NCMOUSE = 0x0394;
// Where a click into an edit put the caret (or the selection that a drag made): wParam the
// start, lParam the end, offsets into the text.
constexpr UINT WM_PLAT_CARET = 0x0395;
// Where a display's own scrolling (the caret moved past the edge of an edit field) put the view
// of an edit control or a list box: wParam the first line (entry) that shows, lParam the first
// column.
constexpr UINT WM_PLAT_VIEW = 0x0396;
// The whole thumb position of WM_VSCROLL and WM_HSCROLL, beyond the 16 bits of LOWORD(lParam),
// for the controls whose content is longer: lParam's bits from 32 on.
inline int ThumbOf(LPARAM lParam)
{
    const int whole = static_cast<int>(static_cast<uint64_t>(lParam) >> 32);
    return whole > 0 ? whole : static_cast<int>(LOWORD(lParam));
}
static_assert(sizeof(WPARAM) >= 8, "WM_PLAT_TYPELINES packs two 32-bit numbers into wParam");

// Sends a message without the transcript noticing: the platform's own traffic.
LRESULT SendInternal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_COMMAND from a control to its parent.
void NotifyParent(HWND control, WORD code);
// Records "settext ID TEXT" for a change of a child control's text made by program code.
void RecordSetText(const Window& window, const std::string& text);
// Replaces a window's text and tells the displays.
void StoreText(HWND hwnd, std::string text);
// Replaces `count` bytes of a window's text from `start` in place: typing into a long text
// must not copy all of it.
void ReplaceTextPart(HWND hwnd, std::size_t start, std::size_t count, std::string_view with);

// Upper-cases a text in code page 1252 the way the edit control's ES_UPPERCASE does.
std::string AnsiUpper(std::string text);
// Compares two texts without regard to case, as sorted list boxes order their entries.
int AnsiCompareNoCase(const std::string& a, const std::string& b);

// Posts a message with a text that lives until the message has been handled.
bool PostWithText(HWND hwnd, UINT message, WPARAM wParam, std::string text);
bool PostKey(HWND hwnd, WPARAM key, bool shift);

// The key message's shift state as the task's loop received it.
bool ShiftWasDown();

}  // namespace plat
