/*
 * Drives a session from a script instead of a screen: each line becomes input for the session's
 * windows or a question about them, and the echoed commands, answers and events form a transcript
 * on the output stream. RunScript parses a line, waits until the tasks are idle, writes the echo
 * and hands the command to Perform, which finds the window or control it names and calls the input
 * functions or prints the answer. The lookups return a Result, so a target that is absent or
 * unsuitable comes back as an error to RunScript, which reports it with the line number and stops.
 * The session lock is handed down for the waits, during which windows can change, so window
 * pointers are looked up anew for each command.
 */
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

using outcome::Code;
using outcome::Fail;
using outcome::Result;

// A command that names what is not there (a window, a control, an entry, a menu item).
std::unexpected<outcome::Error> Missing(std::string message)
{
    return Fail(Code::NotFound, std::move(message));
}

// A command that the window it reaches cannot take.
std::unexpected<outcome::Error> Refused(std::string message)
{
    return Fail(Code::BadInput, std::move(message));
}

Result<Window*> ActiveWindow()
{
    Window* active = Windows().Active();
    if (!active)
        return Missing("no window takes input");
    return active;
}

// Looks only at the direct children of the active window. The first child with the id decides: if
// its class is not among those allowed, the command is refused, even if a later sibling has the
// same id and a fitting class.
Result<Window*> ControlOf(int id, std::initializer_list<const char*> classes, const char* what)
{
    const auto active = ActiveWindow();
    if (!active)
        return active;
    for (HWND child : (*active)->children) {
        Window* control = FindWindowRecord(child);
        if (!control || control->id != id)
            continue;
        for (const char* cls : classes)
            if (control->className == cls)
                return control;
        return Refused("control " + std::to_string(id) + " of " + TranscriptName(**active) +
                       " is no " + what);
    }
    return Missing(TranscriptName(**active) + " has no control " + std::to_string(id));
}

std::string TextOf(HWND hwnd)
{
    int length = static_cast<int>(SendInternal(hwnd, WM_GETTEXTLENGTH, 0, 0));
    // One character more than the length, for the zero that WM_GETTEXT writes at the end: a text
    // of 5 gets a buffer of 6 and is cut back to the 5 copied. A negative count gives an empty
    // text.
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
    // The control must exist when this is called, as its record is used unchecked; the Text
    // command has just got it from GetDlgItem.
    Window* window = FindWindowRecord(control);
    // A window without a task has nobody to put the question to, so the text in its record is the
    // answer.
    if (!window->task)
        return window->text;
    // Shared with the request, which may outlive this call if the task does not get to it before
    // the session is idle. It starts with the text in the record, which is then what the caller
    // gets.
    auto text = std::make_shared<std::string>(window->text);
    // The control is looked up again when the task runs this, as it may have been destroyed in
    // between.
    window->task->sessionRequests.push_back([control, text] {
        if (FindWindowRecord(control))
            *text = TextOf(control);
    });
    // The task may be asleep in its wait for messages, so it is woken before this thread waits for
    // the answer.
    TheScheduler().Wake(window->task);
    TheScheduler().WaitUntilIdle(lock);
    return *text;
}

// The list box that holds a control's entries: itself, or a combo box's list.
Result<Window*> ListOf(Window& control)
{
    // For a combo box the first child of class LISTBOX is taken.
    if (control.className == "LISTBOX")
        return &control;
    for (HWND child : control.children)
        if (Window* list = FindWindowRecord(child); list && list->className == "LISTBOX")
            return list;
    return Missing("control " + std::to_string(control.id) + " has no list");
}

// The entries of a list box, or of a combo box's list.
Result<const std::vector<std::string>*> EntriesOf(Window& control)
{
    const auto list = ListOf(control);
    if (!list)
        return std::unexpected(list.error());
    const ListBoxData* data = ControlStateOf<ListBoxData>(**list);
    if (!data)
        return Missing("control " + std::to_string(control.id) + " has no list");
    // Points at the list's own entries, not a copy, so it must be used before any input that could
    // change the list.
    return &data->entries;
}

// Picks the entry by number if the command has one, otherwise by its text.
Result<int> EntryIndex(Window& control, const ScriptCommand& command)
{
    const auto listed = EntriesOf(control);
    if (!listed)
        return std::unexpected(listed.error());
    const auto& entries = **listed;
    // Numbers count from 1, the result from 0: in a list of 5, number 3 gives index 2 and number 6
    // is an error.
    if (command.entryNumber > 0) {
        if (command.entryNumber > static_cast<int>(entries.size()))
            return Missing("the list of control " + std::to_string(command.id) + " has only " +
                           std::to_string(entries.size()) + " entries");
        return command.entryNumber - 1;
    }
    // The whole text must match, case included. Of equal entries the first is taken; the others
    // can be reached by number.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == command.text)
            return static_cast<int>(i);
    return Missing("the list of control " + std::to_string(command.id) + " has no entry " +
                   QuoteAnsi(command.text));
}

// The id of the command that the texts name in a window's menu bar, down through its popups.
Result<UINT> MenuCommand(Window& window, const std::vector<std::string>& path)
{
    Menu* menu = FindMenu(window.menu);
    if (!menu)
        return Missing(TranscriptName(window) + " has no menu");
    // Each text of the path goes one level down. For "File", "Open" the first pass finds a popup
    // and moves into it, and the second finds the command and returns its id.
    for (std::size_t level = 0; level < path.size(); ++level) {
        const MenuItem* found = nullptr;
        // The search does not stop at a match, so of several items with the same label the last
        // one is taken.
        for (const MenuItem& item : menu->items)
            if (!(item.flags & MF_SEPARATOR) && MenuItemLabel(item.text) == path[level])
                found = &item;
        if (!found)
            return Missing("the menu of " + TranscriptName(window) + " has no item " +
                           QuoteAnsi(path[level]));
        bool last = level + 1 == path.size();
        if (!found->popup) {
            // A command must be the last text of the path, and the last text must be a command:
            // both mismatches are refused.
            if (!last)
                return Refused(QuoteAnsi(path[level]) + " is a command and has no items");
            return found->id;
        }
        if (last)
            return Refused(QuoteAnsi(path[level]) + " opens a menu: name one of its items too");
        menu = FindMenu(found->popup);
        if (!menu)
            return Missing(QuoteAnsi(path[level]) + " has no items");
    }
    // Reached only with an empty path, since the pass for the last text returns in every case.
    return Refused("menu needs an item");
}

// Carries out one command. An empty Result means that it was delivered, not that the programs have
// reacted to it: RunScript waits for that afterwards.
Result<> Perform(const ScriptCommand& command, std::ostream& out, SessionLock& lock)
{
    switch (command.verb) {
        // StartProgram reports as WinExec does: a result up to 32 is an error code, so 2 fails the
        // line and 33 does not.
        case ScriptVerb::Run:
            // A program that cannot be started makes every later line meaningless.
            if (UINT result = StartProgram(command.text, SW_SHOWNORMAL); result <= 32)
                return Fail(Code::NotFound, "cannot run " + QuoteAnsi(command.text) + " (error " +
                                                std::to_string(result) + ")");
            return {};
        case ScriptVerb::Click: {
            // Only the class is tested, so check boxes and radio buttons, which are of class
            // BUTTON too, can be clicked as well.
            const auto button = ControlOf(command.id, {"BUTTON"}, "push button");
            if (!button)
                return std::unexpected(button.error());
            input::Click((*button)->handle);
            return {};
        }
        case ScriptVerb::Type: {
            const auto field = ControlOf(command.id, {"EDIT", "COMBOBOX"}, "edit field");
            if (!field)
                return std::unexpected(field.error());
            input::Type((*field)->handle, command.text);
            return {};
        }
        case ScriptVerb::Select:
        case ScriptVerb::DoubleClick: {
            const auto control = ControlOf(command.id, {"COMBOBOX", "LISTBOX"}, "list");
            if (!control)
                return std::unexpected(control.error());
            const auto index = EntryIndex(**control, command);
            if (!index)
                return std::unexpected(index.error());
            // The index was found in the combo box's inner list, but the input goes to the control
            // that the script named.
            input::SelectEntry((*control)->handle, *index, command.verb == ScriptVerb::DoubleClick);
            return {};
        }
        case ScriptVerb::Key: {
            const auto active = ActiveWindow();
            if (!active)
                return std::unexpected(active.error());
            // Whatever is not one of the three names tested counts as Shift+Tab, so a new key name
            // needs a branch of its own here.
            input::Key key = command.key == "ENTER"    ? input::Key::Enter
                             : command.key == "ESCAPE" ? input::Key::Escape
                             : command.key == "TAB"    ? input::Key::Tab
                                                       : input::Key::ShiftTab;
            input::PressKey((*active)->handle, key);
            return {};
        }
        case ScriptVerb::Close: {
            const auto active = ActiveWindow();
            if (!active)
                return std::unexpected(active.error());
            if (!input::Close((*active)->handle))
                return Refused("the active window has no Close");
            return {};
        }
        case ScriptVerb::Menu: {
            // A grayed command does nothing, as a click on it does nothing.
            const auto active = ActiveWindow();
            if (!active)
                return std::unexpected(active.error());
            const auto id = MenuCommand(**active, command.menuPath);
            if (!id)
                return std::unexpected(id.error());
            input::ChooseMenuItem((*active)->handle, *id);
            return {};
        }
        case ScriptVerb::Text: {
            const auto active = ActiveWindow();
            if (!active)
                return std::unexpected(active.error());
            // Takes a control of whatever class, unlike the commands that go through ControlOf.
            HWND control = GetDlgItem((*active)->handle, command.id);
            if (!control)
                return Missing(TranscriptName(**active) + " has no control " +
                               std::to_string(command.id));
            // Waits for the control's task, and other tasks may run meanwhile, so the active
            // window's pointer is not used after this.
            const std::string text = TextOnItsTask(control, lock);
            out << "text " << command.id << " " << QuoteAnsi(text) << "\n";
            return {};
        }
        case ScriptVerb::List: {
            const auto control = ControlOf(command.id, {"COMBOBOX", "LISTBOX"}, "list");
            if (!control)
                return std::unexpected(control.error());
            const auto listed = EntriesOf(**control);
            if (!listed)
                return std::unexpected(listed.error());
            const auto& entries = **listed;
            // The count comes first, so that an empty list also leaves a line: "list 5 0" for
            // control 5.
            out << "list " << command.id << " " << entries.size() << "\n";
            for (const auto& entry : entries)
                out << "  " << QuoteAnsi(entry) << "\n";
            return {};
        }
        case ScriptVerb::Windows: {
            // Goes through the order from its end to its start, the reverse of the search in
            // Activate. Hidden windows are left out.
            auto& order = Windows().ZOrder();
            for (auto it = order.rbegin(); it != order.rend(); ++it) {
                Window* window = FindWindowRecord(*it);
                if (!window || !window->visible)
                    continue;
                out << "window " << TranscriptName(*window) << " " << QuoteAnsi(window->text)
                    << (window->enabled ? "" : " disabled") << "\n";
            }
            return {};
        }
        // Needs no work of its own: RunScript waits until the session is idle before and after
        // each command.
        case ScriptVerb::Wait:
            return {};
        case ScriptVerb::Minimize:
        case ScriptVerb::Maximize:
        case ScriptVerb::Restore: {
            // The caption's boxes (the system menu's commands): what the style and state allow.
            const auto active = ActiveWindow();
            if (!active)
                return std::unexpected(active.error());
            UINT sc = command.verb == ScriptVerb::Minimize   ? SC_MINIMIZE
                      : command.verb == ScriptVerb::Maximize ? SC_MAXIMIZE
                                                             : SC_RESTORE;
            if (!input::SystemCommand((*active)->handle, sc))
                return Refused("the active window cannot " + command.echo);
            return {};
        }
        case ScriptVerb::Move:
        case ScriptVerb::Size: {
            // The mouse drags the caption (or the bottom-right corner) and lets go where the
            // window's outline is at the place (or of the size) the command names.
            const auto found = ActiveWindow();
            if (!found)
                return std::unexpected(found.error());
            Window& active = **found;
            RECT outer = OuterRect(active);
            FrameMetrics frame = FrameOf(active.style);
            // Where the button goes down: in the middle of the caption, 2 pixels below the border,
            // or on the last pixel of the corner, as right and bottom lie just outside the window.
            // For a window from (10, 20) to (210, 120) with a border of 4 that is (110, 26) or
            // (209, 119).
            POINT press = command.verb == ScriptVerb::Move
                              ? POINT{(outer.left + outer.right) / 2, outer.top + frame.border + 2}
                              : POINT{outer.right - 1, outer.bottom - 1};
            // The outline at the end of the drag. For that same window, a move to 50, 60 keeps the
            // size and gives (50, 60) to (250, 160); a size of 300 by 150 keeps the top left
            // corner and gives (10, 20) to (310, 170).
            RECT tracked =
                command.verb == ScriptVerb::Move
                    ? RECT{command.x, command.y, command.x + outer.right - outer.left,
                           command.y + outer.bottom - outer.top}
                    : RECT{outer.left, outer.top, outer.left + command.x, outer.top + command.y};
            if (command.verb == ScriptVerb::Size && !(active.style & WS_THICKFRAME))
                return Refused("the active window has no sizing border");
            // A minimized window may be moved even if its style has no caption.
            if (command.verb == ScriptVerb::Move && frame.caption == 0 && !active.minimized)
                return Refused("the active window has no caption");
            input::NonClientMouse(active.handle, press.x, press.y, false, &tracked);
            return {};
        }
        case ScriptVerb::Scroll: {
            // The scroll bar belongs either to a control that the command names or to the active
            // window itself.
            const auto active = command.scrollsControl ? ControlOf(command.id, {"EDIT", "LISTBOX"},
                                                                   "edit field or list")
                                                       : ActiveWindow();
            if (!active)
                return std::unexpected(active.error());
            // A false result is reported as a missing scroll bar. A word other than "vert" means
            // the horizontal one.
            if (!input::Scroll((*active)->handle, command.word == "vert", command.code, command.x))
                return Missing(
                    std::string(command.scrollsControl ? "the control" : "the active window") +
                    " has no " + std::string(command.word == "vert" ? "vertical" : "horizontal") +
                    " scroll bar");
            return {};
        }
        case ScriptVerb::Activate: {
            // The caption must match in full. Only the first visible window that has it is tried:
            // if that one takes no input, the command is refused without a look at others of the
            // same caption.
            for (HWND hwnd : Windows().ZOrder()) {
                Window* window = FindWindowRecord(hwnd);
                if (window && window->visible && window->text == command.text) {
                    if (!input::Activate(hwnd))
                        return Refused("the window " + QuoteAnsi(command.text) + " takes no input");
                    return {};
                }
            }
            return Missing("no window has the caption " + QuoteAnsi(command.text));
        }
    }
    return {};
}
}  // namespace

// Every line goes out as it happens: a session that hangs, or is killed, leaves its transcript
// up to that moment.
void HeadlessDisplay::OnEvent(std::string_view line)
{
    m_out << line << "\n" << std::flush;
}

// Returns 0 when the script has run to its end and 2 at the first line that cannot be parsed or
// carried out; the lines after it are not run.
int HeadlessDisplay::RunScript(std::istream& script, SessionLock& lock, std::ostream& errors)
{
    std::string line;
    int number = 0;
    // Lets the programs that are already running settle, so that what they do at the start comes
    // before the first command in the transcript.
    TheScheduler().WaitUntilIdle(lock);
    while (std::getline(script, line)) {
        ++number;
        // getline removes only the line feed, so a script with CR LF line ends would leave a
        // carriage return in the command's last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto parsed = ParseScriptLine(line);
        if (!parsed) {
            m_out.flush();
            errors << "script line " << number << ": " << outcome::Describe(parsed.error()) << "\n";
            return 2;
        }
        // The line parsed well but holds no command. It has been counted already, so the numbers
        // in error messages match the script's lines.
        if (!*parsed)
            continue;
        const ScriptCommand& command = **parsed;
        TheScheduler().WaitUntilIdle(lock);
        // Written while the tasks are idle and before the command runs, so the events that it
        // causes follow its "> " line.
        m_out << "> " << command.echo << "\n" << std::flush;
        const auto performed = Perform(command, m_out, lock);
        // Flushed before an error is written, so the transcript comes first where both streams go
        // to the same place.
        m_out.flush();
        if (!performed) {
            errors << "script line " << number << ": " << outcome::Describe(performed.error())
                   << "\n";
            return 2;
        }
        // Lets the programs finish their reaction before the next line is read. After the last
        // line it brings the final events into the transcript before the function returns.
        TheScheduler().WaitUntilIdle(lock);
    }
    m_out.flush();
    return 0;
}

}  // namespace plat
