#include "display/web/web_snapshot.h"

#include "display/text_encoding.h"
#include "display/web/json_text.h"
#include "display/web/text_fingerprint.h"
#include "display/web/web_long_text.h"
#include "display/web/web_printed.h"
#include "kernel/module.h"
#include "user/controls/edit_data.h"
#include "user/controls/listbox_data.h"
#include "user/cursor_icon.h"
#include "user/dialog_units.h"
#include "user/focus.h"
#include "user/input.h"
#include "user/menu.h"
#include "user/messages_internal.h"
#include "user/screen.h"
#include "user/window.h"
#include "user/window_class.h"
#include "user/window_manager.h"

#include <cstdint>
#include <string_view>

namespace session {

namespace {
using nlohmann::json;

// The window slot where the static control keeps the icon that STM_SETICON gave it.
constexpr int kStaticIconSlot = 0x20000;

std::uintptr_t HandleNumber(HWND hwnd)
{
    return reinterpret_cast<std::uintptr_t>(hwnd);
}

void PutRect(JsonText& out, const RECT& r)
{
    out.BeginArray();
    out.Number(r.left);
    out.Number(r.top);
    out.Number(r.right - r.left);
    out.Number(r.bottom - r.top);
    out.EndArray();
}

void PutPainting(JsonText& out, const plat::Window& window)
{
    out.BeginArray();
    for (const auto& text : window.painting) {
        out.BeginObject();
        if (text.drawText) {
            out.Key("rect");
            PutRect(out, text.rect);
            out.Member("format", text.format);
        } else {
            out.Member("x", text.x);
            out.Member("y", text.y);
        }
        out.Member("text", plat::AnsiToUtf8(text.text));
        out.EndObject();
    }
    out.EndArray();
}

bool IsIconStatic(const plat::Window& window)
{
    return window.className == "STATIC" && (window.style & 0x0F) == SS_ICON;
}

bool IsIconList(const plat::Window& window)
{
    return window.className == "LISTBOX" && (window.style & LBS_OWNERDRAWFIXED);
}

// An entry of an owner-drawn list box goes by its own number in api/icon's window parameter:
// (entry + 1) * 65536 + the list's handle, above every window handle.
constexpr std::uintptr_t kEntryUnit = 0x10000;

bool InMessageBox(const plat::Window& window)
{
    const plat::Window* parent = plat::FindWindowRecord(window.parent);
    return parent && parent->dialog && parent->dialog->isMessageBox;
}

void PutClassState(JsonText& out, plat::Window& window)
{
    if (window.className == "LISTBOX") {
        const plat::ListBoxData* state = plat::ControlStateOf<plat::ListBoxData>(window);
        if (!state)
            return;
        const plat::ListBoxData& data = *state;
        out.Key("entries");
        out.BeginArray();
        for (const auto& entry : data.entries)
            out.String(plat::AnsiToUtf8(entry));
        out.EndArray();
        out.Member("selection", data.selection);
        if (IsIconList(window)) {
            // The icon handle each entry holds (0 for none), which changes when its icon does.
            out.Key("icons");
            out.BeginArray();
            for (std::size_t i = 0; i < data.entries.size(); ++i) {
                LRESULT icon = i < data.itemData.size() ? data.itemData[i] : 0;
                out.Number(icon && plat::IconData(reinterpret_cast<HICON>(icon)) ? icon : 0);
            }
            out.EndArray();
        }
    } else if (window.className == "EDIT") {
        const plat::EditData* state = plat::ControlStateOf<plat::EditData>(window);
        if (!state)
            return;
        const plat::EditData& data = *state;
        out.Key("selection");
        out.BeginArray();
        out.Number(data.selStart);
        out.Number(data.selEnd);
        out.EndArray();
        out.Member("limit", data.limit);
        // A long text goes as its number of lines; the page asks for those it shows.
        if (ShownInParts(window)) {
            out.Key("lines");
            out.Raw(LinesSummary(window).dump(-1, ' ', false, json::error_handler_t::replace));
        }
    } else if (IsIconStatic(window)) {
        // A message box's icon is one of the system's four, chosen by the box's style; the
        // page draws those itself.
        if (InMessageBox(window))
            out.Member("systemIcon", window.style & MB_ICONMASK);
        else if (const res::IconResource* icon = StaticIcon(window.handle))
            out.Member("icon", icon->name);
    }
}

void PutBar(JsonText& out, std::string_view name, const plat::ScrollBarState& bar)
{
    out.Key(name);
    out.BeginArray();
    out.Number(bar.min);
    out.Number(bar.max);
    out.Number(bar.pos);
    out.EndArray();
}

// The range and thumb of the scroll bars that a window shows: "vbar" and "hbar" as
// [min, max, pos]. A multiline edit control and a list box also say where their view starts,
// bars or not: "view" as [first line or entry, first column].
void PutScrollBars(JsonText& out, const plat::Window& window)
{
    if ((window.className == "EDIT" && (window.style & ES_MULTILINE)) ||
        window.className == "LISTBOX") {
        out.Key("view");
        out.BeginArray();
        out.Number(window.vertical.pos);
        out.Number(window.horizontal.pos);
        out.EndArray();
    }
    if (plat::VerticalBarWidth(window))
        PutBar(out, "vbar", window.vertical);
    if (plat::HorizontalBarHeight(window))
        PutBar(out, "hbar", window.horizontal);
}

// Where a window's "children" array lies in the text written, when it has one.
struct TextSpan {
    std::size_t begin = 0, end = 0;
};

// A window's own members and its visible children; the caller opens and closes its object.
TextSpan PutControl(JsonText& out, plat::Window& window)
{
    out.Member("handle", HandleNumber(window.handle));
    out.Member("class", window.className);
    out.Member("id", window.id);
    out.Member("text", ShownInParts(window) ? std::string() : plat::AnsiToUtf8(window.text));
    out.Member("style", window.style);
    out.Key("rect");
    PutRect(out, window.rect);
    out.Member("enabled", window.enabled);
    PutClassState(out, window);
    if (window.IsChild())
        PutScrollBars(out, window);
    if (!window.painting.empty()) {
        out.Key("painting");
        PutPainting(out, window);
    }
    bool any = false;
    TextSpan children;
    for (HWND child : window.children) {
        plat::Window* record = plat::FindWindowRecord(child);
        if (!record || !record->visible)
            continue;
        if (!any) {
            out.Key("children");
            children.begin = out.Text().size();
            out.BeginArray();
            any = true;
        }
        out.BeginObject();
        PutControl(out, *record);
        out.EndObject();
    }
    if (any) {
        out.EndArray();
        children.end = out.Text().size();
    }
    return children;
}

// A menu's items: {"text", "id", "flags"}, and a popup's own "items".
void PutMenu(JsonText& out, HMENU handle)
{
    out.BeginArray();
    if (const plat::Menu* menu = plat::FindMenu(handle)) {
        for (const plat::MenuItem& item : menu->items) {
            out.BeginObject();
            out.Member("text", plat::AnsiToUtf8(item.text));
            out.Member("id", item.id);
            out.Member("flags", item.flags);
            if (item.popup) {
                out.Key("items");
                PutMenu(out, item.popup);
            }
            out.EndObject();
        }
    }
    out.EndArray();
}

void PutTopLevel(JsonText& out, plat::Window& window)
{
    out.BeginObject();
    std::size_t start = out.Text().size();
    TextSpan children = PutControl(out, window);
    plat::FrameMetrics frame = plat::FrameOf(window.style);
    out.Member("name", plat::AnsiToUtf8(plat::TranscriptName(window)));
    out.Key("frame");
    out.BeginObject();
    out.Member("border", frame.border);
    out.Member("caption", frame.caption);
    out.Member("menu", plat::MenuBarHeight(window));
    if (int bar = plat::VerticalBarWidth(window))
        out.Member("vscroll", bar);
    if (int bar = plat::HorizontalBarHeight(window))
        out.Member("hscroll", bar);
    out.EndObject();
    PutScrollBars(out, window);
    if (window.minimized) {
        out.Member("minimized", true);
        out.Key("iconAt");
        out.BeginArray();
        out.Number(window.iconAt.x);
        out.Number(window.iconAt.y);
        out.EndArray();
    }
    if (plat::ShowsHourglass(window.handle))
        out.Member("busy", true);
    // The commands that the system menu offers now, a bit each: Restore, Move, Size, Minimize,
    // Maximize, Close.
    static constexpr UINT kCommands[] = {SC_RESTORE,  SC_MOVE,     SC_SIZE,
                                         SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    int offered = 0;
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        if (plat::input::SystemCommandAllowed(window.handle, kCommands[i]))
            offered |= 1 << i;
    out.Member("commands", offered);
    if (plat::MenuBarHeight(window)) {
        out.Key("menu");
        PutMenu(out, window.menu);
    }
    if (window.maximized)
        out.Member("maximized", true);
    out.Member("owner", HandleNumber(window.owner));
    if (window.dialog) {
        out.Key("dialog");
        out.BeginObject();
        out.Member("template", window.dialog->templateName);
        out.Member("modal", window.dialog->modal);
        out.Member("messageBox", window.dialog->isMessageBox);
        out.EndObject();
    }
    // The page draws again only the windows whose text changed, and tells them apart by this
    // rather than by comparing all they hold; of a window that changed, it walks the controls
    // again only when theirs did (an owner disabled under a message box keeps its controls).
    if (children.end > children.begin) {
        std::string childrenPrint = TextFingerprint(
            std::string_view(out.Text()).substr(children.begin, children.end - children.begin));
        out.Member("childrenFingerprint", childrenPrint);
    }
    std::string print = TextFingerprint(std::string_view(out.Text()).substr(start));
    out.Member("fingerprint", print);
    out.EndObject();
}
}  // namespace

const res::IconResource* StaticIcon(HWND hwnd)
{
    if (auto number = HandleNumber(hwnd); number >= kEntryUnit) {
        plat::Window* list = plat::FindWindowRecord(reinterpret_cast<HWND>(number % kEntryUnit));
        if (!list || !IsIconList(*list))
            return nullptr;
        const plat::ListBoxData* state = plat::ControlStateOf<plat::ListBoxData>(*list);
        if (!state)
            return nullptr;
        const auto& items = state->itemData;
        std::size_t entry = number / kEntryUnit - 1;
        return entry < items.size() && items[entry]
                   ? plat::IconData(reinterpret_cast<HICON>(items[entry]))
                   : nullptr;
    }
    plat::Window* window = plat::FindWindowRecord(hwnd);
    if (window && !window->IsChild()) {
        // A top-level window's icon is its class's, which it shows when minimized.
        const plat::WindowClass* cls =
            plat::FindWindowClass(window->className.c_str(), window->instance);
        return cls && cls->info.hIcon ? plat::IconData(cls->info.hIcon) : nullptr;
    }
    if (!window || !IsIconStatic(*window))
        return nullptr;
    if (auto slot = window->slots.find(kStaticIconSlot);
        slot != window->slots.end() && slot->second)
        if (const res::IconResource* icon = plat::IconData(reinterpret_cast<HICON>(slot->second)))
            return icon;
    if (window->text.empty())
        return nullptr;
    auto instance = plat::FindInstance(window->instance);
    return instance ? instance->FindIcon(window->text.c_str()) : nullptr;
}

std::string ScreenSnapshot(const ScreenWatch& watch)
{
    // A desktop's screen is a few kilobytes.
    constexpr std::size_t kUsualSize = 16 * 1024;
    JsonText out(kUsualSize);
    out.BeginObject();
    out.Member("version", watch.Version());
    out.Key("screen");
    out.BeginArray();
    out.Number(plat::ScreenWidth());
    out.Number(plat::ScreenHeight());
    out.EndArray();
    out.Member("ended", watch.Ended());
    out.Member("cursor", plat::CursorShape());
    out.Member("active", HandleNumber(plat::ActiveWindow()));
    out.Member("focus", HandleNumber(plat::FocusWindow()));
    out.Key("beeps");
    out.BeginArray();
    for (const Beep& beep : watch.RecentBeeps()) {
        out.BeginObject();
        out.Member("sequence", beep.sequence);
        out.Member("type", beep.type);
        out.EndObject();
    }
    out.EndArray();
    out.Key("printed");
    out.Raw(PrintedJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    out.Key("windows");
    out.BeginArray();
    for (HWND hwnd : plat::Windows().ZOrder()) {
        plat::Window* window = plat::FindWindowRecord(hwnd);
        if (window && window->visible)
            PutTopLevel(out, *window);
    }
    out.EndArray();
    out.EndObject();
    return out.Take();
}

}  // namespace session
