/*
 * Turns the window manager's records into the JSON that the page draws the screen from.
 * ScreenSnapshot walks the top-level windows in z-order; TopLevelJson takes what ControlJson gives
 * for each and adds frame, menu and dialog facts, while ControlJson calls itself for the visible
 * children. Many keys are written only where they apply, so a reader must treat a missing key as
 * "none". StaticIcon goes the other way, from a number in that JSON back to an icon resource. No
 * lock is taken here, so the window records must not change while a snapshot is built.
 */
#include "web_snapshot.h"

#include "display/text_encoding.h"
#include "kernel/module.h"
#include "user/controls/edit_data.h"
#include "user/controls/listbox_data.h"
#include "user/cursor_icon.h"
#include "user/dialog_units.h"
#include "user/menu.h"
#include "user/messages_internal.h"
#include "user/input.h"
#include "user/screen.h"
#include "user/window.h"
#include "user/window_class.h"
#include "user/window_manager.h"
#include "web_long_text.h"
#include "web_printed.h"

namespace session {

namespace {
using nlohmann::json;

// The window slot where the static control keeps the icon that STM_SETICON gave it.
constexpr int kStaticIconSlot = 0x20000;

// Handles travel to the page as plain numbers, and StaticIcon does arithmetic on them to tell a
// window from a list entry.
std::uintptr_t HandleNumber(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

// Edges become [x, y, width, height]: a RECT of 10, 20, 110, 70 gives [10, 20, 100, 50].
json RectJson(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Keeps the order of painting. An entry with "rect" and "format" is laid out within a rectangle;
// one with "x" and "y" just starts at a point.
json PaintingJson(const plat::Window& window) {
    json painting = json::array();
    for (const auto& text : window.painting) {
        if (text.drawText)
            painting.push_back({{"rect", RectJson(text.rect)}, {"format", text.format}, {"text", plat::AnsiToUtf8(text.text)}});
        else
            painting.push_back({{"x", text.x}, {"y", text.y}, {"text", plat::AnsiToUtf8(text.text)}});
    }
    return painting;
}

// The low bits of a static's style are a kind, not separate flags, so they are compared as a
// whole. SS_ICON is 3, and a test for its bits alone would also match SS_CENTER (1) and SS_RIGHT
// (2).
bool IsIconStatic(const plat::Window& window) {
    return window.className == "STATIC" && (window.style & 0x0F) == SS_ICON;
}

// An owner-drawn list's item data is taken to hold icon handles; AddClassState and StaticIcon both
// depend on this test agreeing.
bool IsIconList(const plat::Window& window) {
    return window.className == "LISTBOX" && (window.style & LBS_OWNERDRAWFIXED);
}

// An entry of an owner-drawn list box goes by its own number in api/icon's window parameter:
// (entry + 1) * 65536 + the list's handle, above every window handle.
constexpr std::uintptr_t kEntryUnit = 0x10000;

// Looks only at the direct parent, and gives false when that has no record or is not a dialog.
bool InMessageBox(const plat::Window& window) {
    const plat::Window* parent = plat::FindWindowRecord(window.parent);
    return parent && parent->dialog && parent->dialog->isMessageBox;
}

// Adds what only list boxes, edit controls and icon statics have; for other classes `out` stays as
// it is.
void AddClassState(plat::Window& window, json& out) {
    if (window.className == "LISTBOX") {
        auto& data = plat::ListBoxDataOf(window);
        json entries = json::array();
        for (const auto& entry : data.entries) entries.push_back(plat::AnsiToUtf8(entry));
        out["entries"] = std::move(entries);
        out["selection"] = data.selection;
        if (IsIconList(window)) {
            // The icon handle each entry holds (0 for none), which changes when its icon does.
            json icons = json::array();
            // The item data may be shorter than the entries. The missing ones count as 0, so
            // "icons" stays as long as "entries" and one index serves both.
            for (std::size_t i = 0; i < data.entries.size(); ++i) {
                LRESULT icon = i < data.itemData.size() ? data.itemData[i] : 0;
                // Item data that names no known icon is sent as 0 too, so the page asks only for
                // icons that StaticIcon can find.
                icons.push_back(icon && plat::IconData(reinterpret_cast<HICON>(icon)) ? icon : 0);
            }
            out["icons"] = std::move(icons);
        }
    } else if (window.className == "EDIT") {
        auto& data = plat::EditDataOf(window);
        out["selection"] = {data.selStart, data.selEnd};
        out["limit"] = data.limit;
        // A long text goes as its number of lines; the page asks for those it shows.
        if (ShownInParts(window)) out["lines"] = LinesSummary(window);
    } else if (IsIconStatic(window)) {
        // A message box's icon is one of the system's four, chosen by the box's style; the
        // page draws those itself.
        if (InMessageBox(window)) out["systemIcon"] = window.style & MB_ICONMASK;
        else if (const res::IconResource* icon = StaticIcon(window.handle)) out["icon"] = icon->name;
    }
}

// The range and thumb of the scroll bars that a window shows: "vbar" and "hbar" as
// [min, max, pos]. Edit controls and list boxes scroll in the page, which draws their bars.
void AddScrollBars(const plat::Window& window, json& out) {
    if (window.className == "EDIT" || window.className == "LISTBOX") return;
    if (plat::VerticalBarWidth(window)) out["vbar"] = {window.vertical.min, window.vertical.max, window.vertical.pos};
    if (plat::HorizontalBarHeight(window))
        out["hbar"] = {window.horizontal.min, window.horizontal.max, window.horizontal.pos};
}

// Describes a window and, by recursion, its visible children. A hidden child is left out with
// everything below it, even if its own children are marked visible. The text of an edit shown in
// parts goes out empty, since AddClassState sends its line summary instead.
json ControlJson(plat::Window& window) {
    json out{{"handle", HandleNumber(window.handle)},
             {"class", window.className},
             {"id", window.id},
             {"text", ShownInParts(window) ? std::string() : plat::AnsiToUtf8(window.text)},
             {"style", window.style},
             {"rect", RectJson(window.rect)},
             {"enabled", window.enabled}};
    AddClassState(window, out);
    // Top-level windows get their bars from TopLevelJson, which adds them after this returns.
    if (window.IsChild()) AddScrollBars(window, out);
    if (!window.painting.empty()) out["painting"] = PaintingJson(window);
    json children = json::array();
    for (HWND child : window.children) {
        // A child's handle may have no record, so the lookup is checked before use.
        plat::Window* record = plat::FindWindowRecord(child);
        if (record && record->visible) children.push_back(ControlJson(*record));
    }
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

// A menu's items: {"text", "id", "flags"}, and a popup's own "items".
json MenuJson(HMENU handle) {
    // An unknown or null handle gives an empty array. Popups nest by recursion, so the depth of
    // the JSON is that of the menu.
    json items = json::array();
    if (const plat::Menu* menu = plat::FindMenu(handle)) {
        for (const plat::MenuItem& item : menu->items) {
            json out{{"text", plat::AnsiToUtf8(item.text)}, {"id", item.id}, {"flags", item.flags}};
            if (item.popup) out["items"] = MenuJson(item.popup);
            items.push_back(std::move(out));
        }
    }
    return items;
}

// Starts from the control's description, so a top-level window has all of a control's keys and
// these besides.
json TopLevelJson(plat::Window& window) {
    json out = ControlJson(window);
    plat::FrameMetrics frame = plat::FrameOf(window.style);
    out["name"] = plat::AnsiToUtf8(plat::TranscriptName(window));
    out["frame"] = {{"border", frame.border}, {"caption", frame.caption}, {"menu", plat::MenuBarHeight(window)}};
    // The bar's thickness is part of the frame, and is left out when the window shows no such bar.
    // Its range and thumb go separately, as "vbar" and "hbar".
    if (int bar = plat::VerticalBarWidth(window)) out["frame"]["vscroll"] = bar;
    if (int bar = plat::HorizontalBarHeight(window)) out["frame"]["hscroll"] = bar;
    AddScrollBars(window, out);
    if (window.minimized) {
        out["minimized"] = true;
        out["iconAt"] = {window.iconAt.x, window.iconAt.y};
    }
    if (plat::ShowsHourglass(window.handle)) out["busy"] = true;
    // The commands that the system menu offers now, a bit each: Restore, Move, Size, Minimize,
    // Maximize, Close.
    static constexpr UINT kCommands[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    int offered = 0;
    // Bit i stands for kCommands[i], so the order of that array is part of what the page relies
    // on. Move, Minimize and Close are bits 1, 3 and 5: 2 + 8 + 32 = 42.
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        if (plat::input::SystemCommandAllowed(window.handle, kCommands[i])) offered |= 1 << i;
    out["commands"] = offered;
    if (plat::MenuBarHeight(window)) out["menu"] = MenuJson(window.menu);
    if (window.maximized) out["maximized"] = true;
    out["owner"] = HandleNumber(window.owner);
    if (window.dialog) {
        out["dialog"] = {{"template", window.dialog->templateName},
                         {"modal", window.dialog->modal},
                         {"messageBox", window.dialog->isMessageBox}};
    }
    return out;
}
}  // namespace

// Finds the icon for a list entry's number, a top-level window or an icon static, in that order,
// and gives null when there is none.
const res::IconResource* StaticIcon(HWND hwnd) {
    // Entry 2 of the list with handle 0x1234 has the number 3 * 0x10000 + 0x1234 = 0x31234. The
    // remainder gives back 0x1234, and the quotient 3, less one, gives entry 2. This holds only
    // while window handles stay below 0x10000.
    if (auto number = HandleNumber(hwnd); number >= kEntryUnit) {
        plat::Window* list = plat::FindWindowRecord(reinterpret_cast<HWND>(number % kEntryUnit));
        if (!list || !IsIconList(*list)) return nullptr;
        auto& items = plat::ListBoxDataOf(*list).itemData;
        std::size_t entry = number / kEntryUnit - 1;
        // The list may have changed since the number was made, so the entry is checked against the
        // item data as it is now.
        return entry < items.size() && items[entry] ? plat::IconData(reinterpret_cast<HICON>(items[entry])) : nullptr;
    }
    plat::Window* window = plat::FindWindowRecord(hwnd);
    if (window && !window->IsChild()) {
        // A top-level window's icon is its class's, which it shows when minimized.
        const plat::WindowClass* cls = plat::FindWindowClass(window->className.c_str(), window->instance);
        return cls && cls->info.hIcon ? plat::IconData(cls->info.hIcon) : nullptr;
    }
    if (!window || !IsIconStatic(*window)) return nullptr;
    // An icon set at run time wins over the one named by the text. If the slot's handle is not a
    // known icon, the search goes on to the text.
    if (auto slot = window->slots.find(kStaticIconSlot); slot != window->slots.end() && slot->second)
        if (const res::IconResource* icon = plat::IconData(reinterpret_cast<HICON>(slot->second))) return icon;
    // Otherwise the static's text is the name of an icon resource in the module that created the
    // window.
    if (window->text.empty()) return nullptr;
    auto instance = plat::FindInstance(window->instance);
    return instance ? instance->FindIcon(window->text.c_str()) : nullptr;
}

// Hidden top-level windows are skipped, and the rest keep the z-order's sequence, so the page can
// stack them from the array alone. "version" is the watch's own count, read here together with the
// state it goes with.
json ScreenSnapshot(const ScreenWatch& watch) {
    json windows = json::array();
    for (HWND hwnd : plat::Windows().ZOrder()) {
        plat::Window* window = plat::FindWindowRecord(hwnd);
        if (window && window->visible) windows.push_back(TopLevelJson(*window));
    }
    json beeps = json::array();
    for (const Beep& beep : watch.RecentBeeps()) beeps.push_back({{"sequence", beep.sequence}, {"type", beep.type}});
    return {{"version", watch.Version()},
            {"screen", {plat::ScreenWidth(), plat::ScreenHeight()}},
            {"ended", watch.Ended()},
            {"cursor", plat::CursorShape()},
            {"active", HandleNumber(plat::ActiveWindow())},
            {"focus", HandleNumber(plat::FocusWindow())},
            {"beeps", std::move(beeps)},
            {"printed", PrintedJson()},
            {"windows", std::move(windows)}};
}

// Compact, with UTF-8 left unescaped. Invalid UTF-8 becomes the replacement character; the
// library's default handler would throw, and one bad byte in a window's text would lose the whole
// snapshot.
std::string ScreenText(const json& snapshot) {
    return snapshot.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace session
