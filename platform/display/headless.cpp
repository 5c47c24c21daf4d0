#include "display/headless.h"

#include "display/script.h"
#include "display/text_encoding.h"
#include "kernel/programs.h"
#include "kernel/scheduler.h"
#include "user/controls/listbox_data.h"
#include "user/dialog_units.h"
#include "user/input.h"
#include "user/menu.h"
#include "user/messages_internal.h"
#include "user/window.h"
#include "user/window_manager.h"

#include <string>
#include <vector>

namespace plat {

namespace {
struct CommandError {
    std::string message;
};

Window& ActiveWindow()
{
    Window* active = Windows().Active();
    if (!active)
        throw CommandError{"no window takes input"};
    return *active;
}

Window& ControlOf(int id, std::initializer_list<const char*> classes, const char* what)
{
    Window& active = ActiveWindow();
    for (HWND child : active.children) {
        Window* control = FindWindowRecord(child);
        if (!control || control->id != id)
            continue;
        for (const char* cls : classes)
            if (control->className == cls)
                return *control;
        throw CommandError{"control " + std::to_string(id) + " of " + TranscriptName(active) +
                           " is no " + what};
    }
    throw CommandError{TranscriptName(active) + " has no control " + std::to_string(id)};
}

std::string TextOf(HWND hwnd)
{
    int length = static_cast<int>(SendInternal(hwnd, WM_GETTEXTLENGTH, 0, 0));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int copied = static_cast<int>(
        SendInternal(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    text.resize(static_cast<std::size_t>(std::max(0, copied)));
    return text;
}

// A control's text as its window procedure gives it. The procedure may be program code (a
// library's control class, a subclass), which runs on its own task's thread only: the question
// is put to that task, which answers it at its next look for a message.
std::string TextOnItsTask(HWND control, SessionLock& lock)
{
    Window* window = FindWindowRecord(control);
    if (!window->task)
        return window->text;
    auto text = std::make_shared<std::string>(window->text);
    window->task->sessionRequests.push_back([control, text] {
        if (FindWindowRecord(control))
            *text = TextOf(control);
    });
    TheScheduler().Wake(window->task);
    TheScheduler().WaitUntilIdle(lock);
    return *text;
}

// The list box that holds a control's entries: itself, or a combo box's list.
Window* ListOf(Window& control)
{
    if (control.className == "LISTBOX")
        return &control;
    for (HWND child : control.children)
        if (Window* list = FindWindowRecord(child); list && list->className == "LISTBOX")
            return list;
    return nullptr;
}

const std::vector<std::string>& EntriesOf(Window& control)
{
    Window* list = ListOf(control);
    if (const ListBoxData* data = list ? ControlStateOf<ListBoxData>(*list) : nullptr)
        return data->entries;
    throw CommandError{"control " + std::to_string(control.id) + " has no list"};
}

int EntryIndex(Window& control, const ScriptCommand& command)
{
    const auto& entries = EntriesOf(control);
    if (command.entryNumber > 0) {
        if (command.entryNumber > static_cast<int>(entries.size()))
            throw CommandError{"the list of control " + std::to_string(command.id) + " has only " +
                               std::to_string(entries.size()) + " entries"};
        return command.entryNumber - 1;
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == command.text)
            return static_cast<int>(i);
    throw CommandError{"the list of control " + std::to_string(command.id) + " has no entry " +
                       QuoteAnsi(command.text)};
}

// The id of the command that the texts name in a window's menu bar, down through its popups.
UINT MenuCommand(Window& window, const std::vector<std::string>& path)
{
    Menu* menu = FindMenu(window.menu);
    if (!menu)
        throw CommandError{TranscriptName(window) + " has no menu"};
    for (std::size_t level = 0; level < path.size(); ++level) {
        const MenuItem* found = nullptr;
        for (const MenuItem& item : menu->items)
            if (!(item.flags & MF_SEPARATOR) && MenuItemLabel(item.text) == path[level])
                found = &item;
        if (!found)
            throw CommandError{"the menu of " + TranscriptName(window) + " has no item " +
                               QuoteAnsi(path[level])};
        bool last = level + 1 == path.size();
        if (!found->popup) {
            if (!last)
                throw CommandError{QuoteAnsi(path[level]) + " is a command and has no items"};
            return found->id;
        }
        if (last)
            throw CommandError{QuoteAnsi(path[level]) + " opens a menu: name one of its items too"};
        menu = FindMenu(found->popup);
        if (!menu)
            throw CommandError{QuoteAnsi(path[level]) + " has no items"};
    }
    throw CommandError{"menu needs an item"};
}

void Perform(const ScriptCommand& command, std::ostream& out, SessionLock& lock)
{
    switch (command.verb) {
        case ScriptVerb::Run:
            // A program that cannot be started makes every later line meaningless.
            if (UINT result = StartProgram(command.text, SW_SHOWNORMAL); result <= 32)
                throw CommandError{"cannot run " + QuoteAnsi(command.text) + " (error " +
                                   std::to_string(result) + ")"};
            return;
        case ScriptVerb::Click:
            input::Click(ControlOf(command.id, {"BUTTON"}, "push button").handle);
            return;
        case ScriptVerb::Type:
            input::Type(ControlOf(command.id, {"EDIT", "COMBOBOX"}, "edit field").handle,
                        command.text);
            return;
        case ScriptVerb::Select:
        case ScriptVerb::DoubleClick: {
            Window& control = ControlOf(command.id, {"COMBOBOX", "LISTBOX"}, "list");
            input::SelectEntry(control.handle, EntryIndex(control, command),
                               command.verb == ScriptVerb::DoubleClick);
            return;
        }
        case ScriptVerb::Key: {
            HWND active = ActiveWindow().handle;
            input::Key key = command.key == "ENTER"    ? input::Key::Enter
                             : command.key == "ESCAPE" ? input::Key::Escape
                             : command.key == "TAB"    ? input::Key::Tab
                                                       : input::Key::ShiftTab;
            input::PressKey(active, key);
            return;
        }
        case ScriptVerb::Close:
            if (!input::Close(ActiveWindow().handle))
                throw CommandError{"the active window has no Close"};
            return;
        case ScriptVerb::Menu: {
            // A grayed command does nothing, as a click on it does nothing.
            Window& active = ActiveWindow();
            input::ChooseMenuItem(active.handle, MenuCommand(active, command.menuPath));
            return;
        }
        case ScriptVerb::Text: {
            Window& active = ActiveWindow();
            HWND control = GetDlgItem(active.handle, command.id);
            if (!control)
                throw CommandError{TranscriptName(active) + " has no control " +
                                   std::to_string(command.id)};
            const std::string text = TextOnItsTask(control, lock);
            out << "text " << command.id << " " << QuoteAnsi(text) << "\n";
            return;
        }
        case ScriptVerb::List: {
            Window& control = ControlOf(command.id, {"COMBOBOX", "LISTBOX"}, "list");
            const auto& entries = EntriesOf(control);
            out << "list " << command.id << " " << entries.size() << "\n";
            for (const auto& entry : entries)
                out << "  " << QuoteAnsi(entry) << "\n";
            return;
        }
        case ScriptVerb::Windows: {
            auto& order = Windows().ZOrder();
            for (auto it = order.rbegin(); it != order.rend(); ++it) {
                Window* window = FindWindowRecord(*it);
                if (!window || !window->visible)
                    continue;
                out << "window " << TranscriptName(*window) << " " << QuoteAnsi(window->text)
                    << (window->enabled ? "" : " disabled") << "\n";
            }
            return;
        }
        case ScriptVerb::Wait:
            return;
        case ScriptVerb::Minimize:
        case ScriptVerb::Maximize:
        case ScriptVerb::Restore: {
            // The caption's boxes (the system menu's commands): what the style and state allow.
            UINT sc = command.verb == ScriptVerb::Minimize   ? SC_MINIMIZE
                      : command.verb == ScriptVerb::Maximize ? SC_MAXIMIZE
                                                             : SC_RESTORE;
            if (!input::SystemCommand(ActiveWindow().handle, sc))
                throw CommandError{"the active window cannot " + command.echo};
            return;
        }
        case ScriptVerb::Move:
        case ScriptVerb::Size: {
            // The mouse drags the caption (or the bottom-right corner) and lets go where the
            // window's outline is at the place (or of the size) the command names.
            Window& active = ActiveWindow();
            RECT outer = OuterRect(active);
            FrameMetrics frame = FrameOf(active.style);
            POINT press = command.verb == ScriptVerb::Move
                              ? POINT{(outer.left + outer.right) / 2, outer.top + frame.border + 2}
                              : POINT{outer.right - 1, outer.bottom - 1};
            RECT tracked =
                command.verb == ScriptVerb::Move
                    ? RECT{command.x, command.y, command.x + outer.right - outer.left,
                           command.y + outer.bottom - outer.top}
                    : RECT{outer.left, outer.top, outer.left + command.x, outer.top + command.y};
            if (command.verb == ScriptVerb::Size && !(active.style & WS_THICKFRAME))
                throw CommandError{"the active window has no sizing border"};
            if (command.verb == ScriptVerb::Move && frame.caption == 0 && !active.minimized)
                throw CommandError{"the active window has no caption"};
            input::NonClientMouse(active.handle, press.x, press.y, false, &tracked);
            return;
        }
        case ScriptVerb::Scroll: {
            Window& active = ActiveWindow();
            if (!input::Scroll(active.handle, command.word == "vert", command.code, command.x))
                throw CommandError{"the active window has no " +
                                   std::string(command.word == "vert" ? "vertical" : "horizontal") +
                                   " scroll bar"};
            return;
        }
        case ScriptVerb::Activate: {
            for (HWND hwnd : Windows().ZOrder()) {
                Window* window = FindWindowRecord(hwnd);
                if (window && window->visible && window->text == command.text) {
                    if (!input::Activate(hwnd))
                        throw CommandError{"the window " + QuoteAnsi(command.text) +
                                           " takes no input"};
                    return;
                }
            }
            throw CommandError{"no window has the caption " + QuoteAnsi(command.text)};
        }
    }
}
}  // namespace

// Every line goes out as it happens: a session that hangs, or is killed, leaves its transcript
// up to that moment.
void HeadlessDisplay::OnEvent(std::string_view line)
{
    m_out << line << "\n" << std::flush;
}

int HeadlessDisplay::RunScript(std::istream& script, SessionLock& lock, std::ostream& errors)
{
    std::string line;
    int number = 0;
    TheScheduler().WaitUntilIdle(lock);
    while (std::getline(script, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ParsedLine parsed = ParseScriptLine(line);
        if (!parsed.error.empty()) {
            m_out.flush();
            errors << "script line " << number << ": " << parsed.error << "\n";
            return 2;
        }
        if (!parsed.command)
            continue;
        TheScheduler().WaitUntilIdle(lock);
        m_out << "> " << parsed.command->echo << "\n" << std::flush;
        try {
            Perform(*parsed.command, m_out, lock);
            m_out.flush();
        } catch (const CommandError& error) {
            m_out.flush();
            errors << "script line " << number << ": " << error.message << "\n";
            return 2;
        }
        TheScheduler().WaitUntilIdle(lock);
    }
    m_out.flush();
    return 0;
}

}  // namespace plat
