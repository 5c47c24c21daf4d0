#include "web_input.h"

#include <cstdint>
#include <limits>

#include "display/text_encoding.h"
#include "user/controls/edit_data.h"
#include "user/controls/listbox_data.h"
#include "user/input.h"
#include "user/window.h"

namespace session {

namespace {
using nlohmann::json;

struct Malformed {
    std::string what;
};

plat::Window* WindowOf(const json& input) {
    auto it = input.find("window");
    if (it == input.end() || !it->is_number_unsigned()) throw Malformed{"no window"};
    return plat::FindWindowRecord(reinterpret_cast<HWND>(it->get<std::uintptr_t>()));
}

bool IsClass(const plat::Window& window, std::initializer_list<const char*> classes) {
    for (const char* name : classes)
        if (window.className == name) return true;
    return false;
}

std::optional<plat::input::Key> KeyOf(const std::string& name) {
    if (name == "enter") return plat::input::Key::Enter;
    if (name == "escape") return plat::input::Key::Escape;
    if (name == "tab") return plat::input::Key::Tab;
    if (name == "shift+tab") return plat::input::Key::ShiftTab;
    if (name == "space") return plat::input::Key::Space;
    return std::nullopt;
}

// The list box that shows a list or combo box's entries: the window itself, or the combo box's
// list child.
plat::Window* ListOf(plat::Window& window) {
    if (window.className == "LISTBOX") return &window;
    for (HWND child : window.children)
        if (plat::Window* record = plat::FindWindowRecord(child); record && record->className == "LISTBOX") return record;
    return nullptr;
}

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::uint64_t Count(const json& input, const char* name) {
    auto it = input.find(name);
    if (it == input.end() || !it->is_number_unsigned()) throw Malformed{std::string("type into lines needs ") + name};
    return it->get<std::uint64_t>();
}

// Typing into a long text that the page shows a part at a time: the new text of the lines
// [first, first + count) that it held, as of the text's revision it knew. A text that changed
// since (the program set it) takes no such typing: the page's lines are no longer its lines.
bool TypeIntoLines(plat::Window* window, const json& input, const std::string& text) {
    std::uint64_t first = Count(input, "first"), count = Count(input, "count"), revision = Count(input, "revision");
    if (!window || !IsClass(*window, {"EDIT"}) || !(window->style & ES_MULTILINE)) return false;
    if (revision != window->textRevision) return false;
    const plat::TextLines& lines = plat::EditLinesOf(*window);
    if (count == 0 || first >= lines.Count() || count > lines.Count() - first) return false;
    return plat::input::TypeLines(window->handle, static_cast<std::size_t>(first), static_cast<std::size_t>(count), text);
}

bool Perform(const std::string& action, plat::Window* window, const json& input) {
    if (action == "click") return window && IsClass(*window, {"BUTTON"}) && plat::input::Click(window->handle);
    if (action == "focus") return window && IsClass(*window, {"EDIT", "COMBOBOX"}) && plat::input::Focus(window->handle);
    if (action == "type") {
        auto text = input.find("text");
        if (text == input.end() || !text->is_string()) throw Malformed{"type needs a text"};
        if (input.contains("first")) return TypeIntoLines(window, input, TypedTextToAnsi(text->get<std::string>()));
        return window && IsClass(*window, {"EDIT", "COMBOBOX"}) &&
               plat::input::Type(window->handle, TypedTextToAnsi(text->get<std::string>()));
    }
    if (action == "menu") {
        auto item = input.find("item");
        if (item == input.end() || !item->is_number_unsigned() || item->get<std::uint64_t>() > 0xFFFF)
            throw Malformed{"menu needs an item id"};
        return window && !window->IsChild() && plat::input::ChooseMenuItem(window->handle, item->get<UINT>());
    }
    if (action == "select") {
        auto index = input.find("index");
        if (index == input.end() || !index->is_number_integer()) throw Malformed{"select needs an index"};
        auto doubleClick = input.find("double");
        if (doubleClick != input.end() && !doubleClick->is_boolean()) throw Malformed{"double must be true or false"};
        if (index->get<std::int64_t>() < 0 || index->get<std::int64_t>() > std::numeric_limits<int>::max())
            throw Malformed{"index out of range"};
        const int entry = static_cast<int>(index->get<std::int64_t>());
        if (!window || !IsClass(*window, {"COMBOBOX", "LISTBOX"})) return false;
        // An entry that the list does not have is no input at all.
        plat::Window* list = ListOf(*window);
        if (!list || static_cast<std::size_t>(entry) >= plat::ListBoxDataOf(*list).entries.size()) return false;
        // A combo box's list is clicked through the combo box, which moves the focus to its
        // edit field first, as the mouse does.
        if (plat::Window* parent = plat::FindWindowRecord(window->parent); parent && parent->className == "COMBOBOX")
            window = parent;
        return plat::input::SelectEntry(window->handle, entry, doubleClick != input.end() && doubleClick->get<bool>());
    }
    if (action == "key") {
        auto name = input.find("key");
        if (name == input.end() || !name->is_string()) throw Malformed{"key needs a name"};
        auto key = KeyOf(name->get<std::string>());
        if (!key) throw Malformed{"no such key"};
        return window && !window->IsChild() && plat::input::PressKey(window->handle, *key);
    }
    if (action == "close") return window && !window->IsChild() && plat::input::Close(window->handle);
    if (action == "activate") return window && !window->IsChild() && plat::input::Activate(window->handle);
    throw Malformed{"no such action"};
}
}  // namespace

std::string TypedTextToAnsi(const std::string& utf8) {
    if (auto whole = plat::Utf8ToAnsi(utf8)) return *whole;
    std::string ansi;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        auto one = plat::Utf8ToAnsi(std::string_view(utf8).substr(at, length));
        ansi += one ? *one : "?";
        at += length;
    }
    return ansi;
}

InputOutcome ApplyInput(const json& input) {
    if (!input.is_object() || !input.contains("action") || !input["action"].is_string())
        return {true, false, "no action"};
    try {
        plat::Window* window = WindowOf(input);
        return {false, Perform(input["action"].get<std::string>(), window, input), {}};
    } catch (const Malformed& error) {
        return {true, false, error.what};
    } catch (const nlohmann::json::exception& error) {
        // Whatever slips past the checks above is still the request's fault, not the server's.
        return {true, false, error.what()};
    }
}

}  // namespace session
