// The records that the platform keeps for windows.
#pragma once

#include "windows.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct Task;
struct WindowClass;

// State that a control class keeps per window (list entries, selection, limits), reached only
// through ControlStateOf (user/controls/control_state.h), which checks the window's class.
struct ControlData {
    virtual ~ControlData() = default;
};

// What a dialog window keeps beside the window record.
struct DialogData {
    std::string templateName;  // as the template spells it, upper case
    DLGPROC dialogProc = nullptr;
    bool modal = false;
    bool ended = false;
    bool ownerDisabledByDialog =
        false;  // the owner was enabled before and takes input again at the end
    int result = 0;
    HWND lastFocus = nullptr;
    int defaultId =
        0;  // what DM_GETDEFID answers: the template's default push button, or DM_SETDEFID's
    bool isMessageBox = false;
    UINT messageBoxStyle = 0;
};

// One line of text that a program painted with TextOut or DrawText.
struct PaintedText {
    int x = 0, y = 0;
    RECT rect{};
    UINT format = 0;
    bool drawText = false;
    std::string text;

    bool operator==(const PaintedText& other) const
    {
        return x == other.x && y == other.y && rect.left == other.rect.left &&
               rect.top == other.rect.top && rect.right == other.rect.right &&
               rect.bottom == other.rect.bottom && format == other.format &&
               drawText == other.drawText && text == other.text;
    }
};

// A scroll bar of a window with WS_VSCROLL or WS_HSCROLL: its range and the thumb's place.
struct ScrollBarState {
    int min = 0;
    int max = 100;
    int pos = 0;
    bool hidden = false;  // ShowScrollBar took it away, or a range of nothing hides it
};

struct Window {
    HWND handle = nullptr;
    HINSTANCE classOwner =
        nullptr;            // the instance that registered the class; null for the system's
    std::string className;  // as registered
    WNDPROC proc = nullptr;
    std::string text;  // ANSI
    DWORD style = 0;
    int id = 0;
    HWND parent = nullptr;  // children only
    HWND owner = nullptr;   // top-level windows only
    RECT rect{};  // pixels of the client area; children relative to the parent's client area
    bool visible = false;
    bool enabled = true;
    Task* task = nullptr;
    HINSTANCE instance = nullptr;
    std::vector<HWND> children;    // in creation (tab) order
    std::map<int, LRESULT> slots;  // window words and longs, DWL_ values of dialogs
    std::unique_ptr<ControlData> control;
    std::unique_ptr<DialogData> dialog;
    std::vector<PaintedText> painting;
    // What the last paint left, kept while a new one is under way (between BeginPaint and
    // EndPaint), so that a paint that draws the same again changes nothing on the screen.
    std::vector<PaintedText> paintingBefore;
    HMENU menu = nullptr;  // the menu bar of a top-level window, destroyed with it
    bool maximized = false;
    bool minimized = false;
    RECT restoredRect{};            // where a maximized or minimized window goes back to
    bool restoreMaximized = false;  // a minimized window that was maximized comes back so
    POINT iconAt{0, 0};             // the top-left of a minimized window's icon on the screen
    bool iconPlaced = false;
    // Where a person dragged the window (its outline, in the screen's pixels, frame included),
    // for the SC_MOVE or SC_SIZE that the drag sends: the display tracks the mouse itself.
    bool hasTracked = false;
    RECT tracked{};
    ScrollBarState vertical;
    ScrollBarState horizontal;
    // Moves on with every change of the text, so that what a display derives from a long text
    // (its lines) is worked out once per change.
    unsigned long textRevision = 0;
    bool destroying = false;
    bool needsPaint = false;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

// Every window of the session, and the order of the top-level ones (topmost last).
class WindowTable {
public:
    Window& Create();
    Window* Find(HWND handle);
    void Remove(HWND handle);

    std::vector<HWND>& ZOrder() { return m_zOrder; }
    // Puts a top-level window, and the windows it owns, above all others.
    void BringToTop(HWND topLevel);
    // The window that takes a person's input: the topmost visible and enabled top-level one.
    Window* Active();
    std::vector<Window*> All();

private:
    bool IsOwnedBy(HWND hwnd, HWND owner);

    std::map<uintptr_t, std::unique_ptr<Window>> m_windows;
    std::vector<HWND> m_zOrder;
    uintptr_t m_next = 0x20;
};

WindowTable& Windows();

// The window of a handle, or null when the handle names none.
inline Window* FindWindowRecord(HWND handle)
{
    return Windows().Find(handle);
}

// The top-level window that holds a window.
HWND TopLevelOf(HWND hwnd);

// A window's client area in its own coordinates: from (0, 0) to its width and height.
RECT ClientRect(const Window& window);

// The name under which transcripts show a window: its template's name for a dialog made from
// one, its class name otherwise.
std::string TranscriptName(const Window& window);

}  // namespace plat
