/*
 * Turns one JSON request from the page into one call of `plat::input`. `ApplyInput` checks the
 * action's type, looks up the window and hands both to `Perform`, which reads the fields the
 * action needs and then tests whether the window suits it. Two kinds of failure stay apart
 * throughout: an error means the request is badly formed, while false means a sound request that
 * the window did not take. A window that is gone travels as a null pointer and ends as false.
 */
#include "display/web/web_input.h"

#include "display/text_encoding.h"
#include "user/controls/edit_data.h"
#include "user/controls/listbox_data.h"
#include "user/input.h"
#include "user/window.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace session {

namespace {
using nlohmann::json;

using outcome::Result;

// The request itself is wrong: no such action, a missing or malformed field.
std::unexpected<outcome::Error> Malformed(std::string what)
{
    // Each refusal of a request in this code is made here, so they all carry the code `BadInput`.
    return outcome::Fail(outcome::Code::BadInput, std::move(what));
}

// The window the input names; null when it is gone.
Result<plat::Window*> WindowOf(const json& input)
{
    // The page names a window by its handle as a number. A missing, negative or non-numeric field
    // is an error, but a handle without a record is a null pointer inside a successful result, so
    // callers have to test both levels.
    auto it = input.find("window");
    if (it == input.end() || !it->is_number_unsigned())
        return Malformed("no window");
    return plat::FindWindowRecord(reinterpret_cast<HWND>(it->get<std::uintptr_t>()));
}

bool IsClass(const plat::Window& window, std::initializer_list<const char*> classes)
{
    for (const char* name : classes)
        if (window.className == name)
            return true;
    return false;
}

// The names are matched exactly, and `Perform` turns an empty result into an error.
std::optional<plat::input::Key> KeyOf(const std::string& name)
{
    if (name == "enter")
        return plat::input::Key::Enter;
    if (name == "escape")
        return plat::input::Key::Escape;
    if (name == "tab")
        return plat::input::Key::Tab;
    if (name == "shift+tab")
        return plat::input::Key::ShiftTab;
    if (name == "space")
        return plat::input::Key::Space;
    return std::nullopt;
}

// The list box that shows a list or combo box's entries: the window itself, or the combo box's
// list child.
plat::Window* ListOf(plat::Window& window)
{
    if (window.className == "LISTBOX")
        return &window;
    // The first child with a record and the class LISTBOX wins; children whose record is gone are
    // passed over. Null means that there is no list to select from.
    for (HWND child : window.children)
        if (plat::Window* record = plat::FindWindowRecord(child);
            record && record->className == "LISTBOX")
            return record;
    return nullptr;
}

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead)
{
    // Only the lead byte is looked at, so the result may reach past the end of the text or cover
    // bytes that don't belong together. The caller has to cut it to what is left.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Reads a required field that can't be negative. The name goes into the message, so the page
// learns which of the three is missing.
Result<std::uint64_t> Count(const json& input, const char* name)
{
    auto it = input.find(name);
    if (it == input.end() || !it->is_number_unsigned())
        return Malformed(std::string("type into lines needs ") + name);
    return it->get<std::uint64_t>();
}

// Typing into a long text that the page shows a part at a time: the new text of the lines
// [first, first + count) that it held, as of the text's revision it knew. A text that changed
// since (the program set it) takes no such typing: the page's lines are no longer its lines.
Result<bool> TypeIntoLines(plat::Window* window, const json& input, const std::string& text)
{
    // The fields are read before the window is looked at, so a malformed request is an error even
    // when the window is gone.
    const auto firstField = Count(input, "first");
    if (!firstField)
        return std::unexpected(firstField.error());
    const auto countField = Count(input, "count");
    if (!countField)
        return std::unexpected(countField.error());
    const auto revisionField = Count(input, "revision");
    if (!revisionField)
        return std::unexpected(revisionField.error());
    const std::uint64_t first = *firstField, count = *countField, revision = *revisionField;
    if (!window || !IsClass(*window, {"EDIT"}) || !(window->style & ES_MULTILINE))
        return false;
    // A stale revision is false and not an error: the request was sound when the page sent it.
    if (revision != window->textRevision)
        return false;
    const plat::TextLines& lines = plat::EditLinesOf(*window);
    // `first` is compared before the subtraction, which would otherwise wrap around. Subtracting
    // also avoids `first + count`, which could overflow for huge values. With 100 lines and
    // `first` 90, a `count` of 10 passes and 11 does not.
    if (count == 0 || first >= lines.Count() || count > lines.Count() - first)
        return false;
    return plat::input::TypeLines(window->handle, static_cast<std::size_t>(first),
                                  static_cast<std::size_t>(count), text);
}

// Both limits are inclusive. They are `int` themselves, so a value that passes the comparison
// survives the narrowing cast.
Result<int> Integer(const json& input, const char* name, int low, int high)
{
    auto it = input.find(name);
    if (it == input.end() || !it->is_number_integer())
        return Malformed(std::string("needs ") + name);
    auto value = it->get<std::int64_t>();
    if (value < low || value > high)
        return Malformed(std::string(name) + " out of range");
    return static_cast<int>(value);
}

// The same for a field that may be left out, which then counts as `absent`.
Result<int> IntegerOr(const json& input, const char* name, int absent, int low, int high)
{
    // Only a missing field gets the default; one that is present but of the wrong type or out of
    // range is still an error.
    return input.contains(name) ? Integer(input, name, low, high) : Result<int>(absent);
}

// An outline dragged on the screen: [left, top, width, height], frame included; none when the
// input has none.
Result<std::optional<RECT>> Outline(const json& input)
{
    // The result has three states: an error, success without an outline, and success with one.
    // Callers therefore unwrap it twice, and pass a null pointer on for the middle state.
    auto it = input.find("outline");
    if (it == input.end())
        return std::nullopt;
    if (!it->is_array() || it->size() != 4)
        return Malformed("outline is [left, top, width, height]");
    int v[4];
    for (int i = 0; i < 4; ++i) {
        if (!(*it)[i].is_number_integer())
            return Malformed("outline is [left, top, width, height]");
        auto n = (*it)[i].get<std::int64_t>();
        if (n < -32768 || n > 32767)
            return Malformed("outline out of range");
        v[i] = static_cast<int>(n);
    }
    // A negative width or height would put the right or bottom edge before the left or top one.
    if (v[2] < 0 || v[3] < 0)
        return Malformed("outline out of range");
    // Width and height become edges: [10, 20, 300, 200] gives left 10, top 20, right 310, bottom
    // 220. The limits on the parts keep the sums well inside `int`.
    return std::optional<RECT>(RECT{v[0], v[1], v[0] + v[2], v[1] + v[3]});
}

std::optional<UINT> SystemCommandOf(const std::string& name)
{
    if (name == "move")
        return SC_MOVE;
    if (name == "size")
        return SC_SIZE;
    if (name == "minimize")
        return SC_MINIMIZE;
    if (name == "maximize")
        return SC_MAXIMIZE;
    if (name == "restore")
        return SC_RESTORE;
    if (name == "close")
        return SC_CLOSE;
    return std::nullopt;
}

// Each branch checks its fields first and the window last, so a wrong request is reported as such
// whatever became of the window. The test for null has to come first in each `&&` chain, as the
// tests after it dereference the pointer. Branches that ask for `!IsChild()` refuse child windows
// such as controls.
Result<bool> Perform(const std::string& action, plat::Window* window, const json& input)
{
    if (action == "click")
        return window && IsClass(*window, {"BUTTON"}) && plat::input::Click(window->handle);
    if (action == "focus") {
        std::optional<std::pair<int, int>> caret;
        if (auto it = input.find("caret"); it != input.end()) {
            // Both ends must fit an `int`, as they are read as one below. Their order is not
            // checked here.
            if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_unsigned() ||
                !(*it)[1].is_number_unsigned() || (*it)[0].get<std::uint64_t>() > 0x7FFFFFFF ||
                (*it)[1].get<std::uint64_t>() > 0x7FFFFFFF)
                return Malformed("caret is [start, end]");
            caret = std::pair<int, int>((*it)[0].get<int>(), (*it)[1].get<int>());
        }
        return window && IsClass(*window, {"EDIT", "COMBOBOX"}) &&
               plat::input::Focus(window->handle, caret ? &*caret : nullptr);
    }
    if (action == "ncmouse") {
        const auto x = Integer(input, "x", -32768, 32767);
        if (!x)
            return std::unexpected(x.error());
        const auto y = Integer(input, "y", -32768, 32767);
        if (!y)
            return std::unexpected(y.error());
        auto doubleClick = input.find("double");
        if (doubleClick != input.end() && !doubleClick->is_boolean())
            return Malformed("double must be true or false");
        auto outline = Outline(input);
        if (!outline)
            return std::unexpected(outline.error());
        // The rectangle is passed by address and lives in the local `outline`, so the pointer is
        // good only during the call.
        return window && !window->IsChild() &&
               plat::input::NonClientMouse(window->handle, *x, *y,
                                           doubleClick != input.end() && doubleClick->get<bool>(),
                                           *outline ? &**outline : nullptr);
    }
    if (action == "syscommand") {
        auto name = input.find("command");
        if (name == input.end() || !name->is_string())
            return Malformed("syscommand needs a command");
        auto command = SystemCommandOf(name->get<std::string>());
        if (!command)
            return Malformed("no such system command");
        auto outline = Outline(input);
        if (!outline)
            return std::unexpected(outline.error());
        return window && !window->IsChild() &&
               plat::input::SystemCommand(window->handle, *command,
                                          *outline ? &**outline : nullptr);
    }
    if (action == "scroll") {
        auto bar = input.find("bar");
        if (bar == input.end() || !bar->is_string() || (*bar != "vert" && *bar != "horz"))
            return Malformed("bar is vert or horz");
        // The range runs from the first scroll code to SB_BOTTOM, which leaves out SB_ENDSCROLL.
        const auto code = Integer(input, "code", SB_LINEUP, SB_BOTTOM);
        if (!code)
            return std::unexpected(code.error());
        // A control's thumb may count beyond 16 bits (the lines of a long text).
        const auto position =
            IntegerOr(input, "position", 0, -32768, std::numeric_limits<int>::max());
        if (!position)
            return std::unexpected(position.error());
        const auto count = IntegerOr(input, "count", 1, 1, 100);
        if (!count)
            return std::unexpected(count.error());
        return window &&
               plat::input::Scroll(window->handle, *bar == "vert", *code, *position, *count);
    }
    if (action == "wheel") {
        // The sign gives the direction, so both negative and positive counts are accepted.
        const auto lines = Integer(input, "lines", -100, 100);
        if (!lines)
            return std::unexpected(lines.error());
        return window && plat::input::Wheel(window->handle, *lines);
    }
    if (action == "view") {
        const auto line = Integer(input, "line", 0, std::numeric_limits<int>::max());
        if (!line)
            return std::unexpected(line.error());
        const auto column = IntegerOr(input, "column", 0, 0, std::numeric_limits<int>::max());
        if (!column)
            return std::unexpected(column.error());
        return window && plat::input::ShowsFrom(window->handle, *line, *column);
    }
    if (action == "char") {
        auto text = input.find("char");
        if (text == input.end() || !text->is_string())
            return Malformed("char needs a character");
        std::string ansi = TypedTextToAnsi(text->get<std::string>());
        // The length is tested after the conversion, because one character may be several bytes of
        // UTF-8: "é" comes in as two bytes and leaves as one. An empty text and a longer one are
        // both refused.
        if (ansi.size() != 1)
            return Malformed("char is one character");
        auto alt = input.find("alt");
        if (alt != input.end() && !alt->is_boolean())
            return Malformed("alt must be true or false");
        return window && !window->IsChild() &&
               plat::input::Character(window->handle, ansi[0],
                                      alt != input.end() && alt->get<bool>());
    }
    if (action == "type") {
        auto text = input.find("text");
        if (text == input.end() || !text->is_string())
            return Malformed("type needs a text");
        // The presence of "first" alone chooses typing into lines. From then on "count" and
        // "revision" are required too, and a combo box is no longer accepted.
        if (input.contains("first"))
            return TypeIntoLines(window, input, TypedTextToAnsi(text->get<std::string>()));
        return window && IsClass(*window, {"EDIT", "COMBOBOX"}) &&
               plat::input::Type(window->handle, TypedTextToAnsi(text->get<std::string>()));
    }
    if (action == "menu") {
        auto item = input.find("item");
        // An item id has to fit 16 bits, so 65535 is the highest accepted.
        if (item == input.end() || !item->is_number_unsigned() ||
            item->get<std::uint64_t>() > 0xFFFF)
            return Malformed("menu needs an item id");
        return window && !window->IsChild() &&
               plat::input::ChooseMenuItem(window->handle, item->get<UINT>());
    }
    if (action == "select") {
        auto index = input.find("index");
        if (index == input.end() || !index->is_number_integer())
            return Malformed("select needs an index");
        auto doubleClick = input.find("double");
        if (doubleClick != input.end() && !doubleClick->is_boolean())
            return Malformed("double must be true or false");
        if (index->get<std::int64_t>() < 0 ||
            index->get<std::int64_t>() > std::numeric_limits<int>::max())
            return Malformed("index out of range");
        const int entry = static_cast<int>(index->get<std::int64_t>());
        if (!window || !IsClass(*window, {"COMBOBOX", "LISTBOX"}))
            return false;
        // An entry that the list does not have is no input at all.
        plat::Window* list = ListOf(*window);
        // The entries are counted in the list itself, even when the request names the combo box
        // around it. With three entries, index 2 is the last one taken and 3 gives false. This
        // must happen before `window` may be switched to the parent below.
        const plat::ListBoxData* entries =
            list ? plat::ControlStateOf<plat::ListBoxData>(*list) : nullptr;
        if (!entries || static_cast<std::size_t>(entry) >= entries->entries.size())
            return false;
        // A combo box's list is clicked through the combo box, which moves the focus to its
        // edit field first, as the mouse does.
        if (plat::Window* parent = plat::FindWindowRecord(window->parent);
            parent && parent->className == "COMBOBOX")
            window = parent;
        // `window` may now be the combo box although the request named its list; the index means
        // the same entry either way.
        return plat::input::SelectEntry(window->handle, entry,
                                        doubleClick != input.end() && doubleClick->get<bool>());
    }
    if (action == "key") {
        auto name = input.find("key");
        if (name == input.end() || !name->is_string())
            return Malformed("key needs a name");
        auto key = KeyOf(name->get<std::string>());
        if (!key)
            return Malformed("no such key");
        return window && !window->IsChild() && plat::input::PressKey(window->handle, *key);
    }
    if (action == "close")
        return window && !window->IsChild() && plat::input::Close(window->handle);
    if (action == "activate")
        return window && !window->IsChild() && plat::input::Activate(window->handle);
    // Reached when no branch knew the action. The window field was read before, so a request that
    // lacks it as well gets that error instead.
    return Malformed("no such action");
}
}  // namespace

// The whole text is converted at once where possible. If that fails, it is converted again one
// sequence at a time, so that a single unknown character costs only itself: "a→b" becomes "a?b".
std::string TypedTextToAnsi(const std::string& utf8)
{
    if (auto whole = plat::Utf8ToAnsi(utf8))
        return *whole;
    std::string ansi;
    for (std::size_t at = 0; at < utf8.size();) {
        // The cut to the remaining bytes keeps a sequence that breaks off at the end inside the
        // text. The length is at least 1, so the loop moves on even over stray bytes.
        std::size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        auto one = plat::Utf8ToAnsi(std::string_view(utf8).substr(at, length));
        ansi += one ? *one : "?";
        at += length;
    }
    return ansi;
}

outcome::Result<bool> ApplyInput(const json& input)
{
    // The order counts: `input` is const, so `input["action"]` may be used only once `contains`
    // has found the key.
    if (!input.is_object() || !input.contains("action") || !input["action"].is_string())
        return Malformed("no action");
    try {
        // An error here means an unusable window field. A null window goes on to `Perform`, which
        // still checks the action's fields before it answers false.
        const auto window = WindowOf(input);
        if (!window)
            return std::unexpected(window.error());
        return Perform(input["action"].get<std::string>(), *window, input);
    } catch (const nlohmann::json::exception& error) {
        // The JSON library's own refusal of a value that slips past the checks above is still
        // the request's fault, not the server's.
        return Malformed(error.what());
    }
}

}  // namespace session
