/*
 * Turns one line of text into a checked command, into no command, or into an error that says what
 * was expected. ParseScriptLine looks up the first word in a table, and the matching case then
 * takes its arguments from the front of one shared view, `rest`. The helpers shorten that view as
 * they read, so the order of their calls is the order of the arguments. Except after run, which
 * takes the whole remainder, whatever is left at the end must be blank or a comment. No state is
 * carried from one line to the next.
 */
#include "display/script.h"

#include "display/text_encoding.h"

#include <cctype>
#include <map>

namespace plat {

namespace {
std::string_view Trim(std::string_view text)
{
    // The cast matters: isspace is undefined for negative values, and bytes of UTF-8 text above
    // 0x7F are negative where char is signed.
    while (!text.empty() && isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Takes the next word off the front of `rest`. From `  101 "OK"` it returns `101` and leaves `
// "OK"`. At the end of the text the word is empty, which the callers' own checks refuse. Only
// white space ends a word, so `ENTER#x` is a single word.
std::string_view NextWord(std::string_view& rest)
{
    rest = Trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !isspace(static_cast<unsigned char>(rest[end])))
        ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

bool ParseId(std::string_view word, int& id)
{
    // Five digits at most keep the sum at 99999 or below, so it cannot overflow. The last test
    // then refuses 65536 to 99999. Leading zeros count as digits: 00012 is 12, but 000012 is
    // refused.
    if (word.empty() || word.size() > 5)
        return false;
    id = 0;
    for (char c : word) {
        if (!isdigit(static_cast<unsigned char>(c)))
            return false;
        id = id * 10 + (c - '0');
    }
    return id <= 0xFFFF;
}

// What may follow the last argument: nothing, or a comment.
bool OnlyComment(std::string_view rest)
{
    // This trims a copy of the view. The caller's `rest` keeps its leading space, which is why the
    // echo code below trims it again before measuring.
    rest = Trim(rest);
    return rest.empty() || rest.front() == '#';
}

// std::less<> lets find take a string_view without building a string. Verbs match exactly, in
// lower case.
const std::map<std::string, ScriptVerb, std::less<>> kVerbs = {
    {"run", ScriptVerb::Run},
    {"click", ScriptVerb::Click},
    {"type", ScriptVerb::Type},
    {"select", ScriptVerb::Select},
    {"dblclick", ScriptVerb::DoubleClick},
    {"key", ScriptVerb::Key},
    {"close", ScriptVerb::Close},
    {"menu", ScriptVerb::Menu},
    {"text", ScriptVerb::Text},
    {"list", ScriptVerb::List},
    {"windows", ScriptVerb::Windows},
    {"wait", ScriptVerb::Wait},
    {"minimize", ScriptVerb::Minimize},
    {"maximize", ScriptVerb::Maximize},
    {"restore", ScriptVerb::Restore},
    {"move", ScriptVerb::Move},
    {"size", ScriptVerb::Size},
    {"scroll", ScriptVerb::Scroll},
    {"activate", ScriptVerb::Activate}};

// A number of pixels, -32768 to 32767.
bool ParseNumber(std::string_view word, int& value)
{
    // The sign comes off before the length test, so that -32768, with six characters, still passes
    // as five digits. A lone "-" leaves an empty word and is refused.
    bool negative = !word.empty() && word.front() == '-';
    if (negative)
        word.remove_prefix(1);
    if (word.empty() || word.size() > 5)
        return false;
    value = 0;
    for (char c : word) {
        if (!isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    // Tested after the sign is applied, because the range is not symmetric: -32768 passes and
    // 32768 does not.
    return value >= -32768 && value <= 32767;
}

// The numbers are the Windows SB_ codes. 5, SB_THUMBTRACK, has no word here, hence the gap between
// thumb and top.
const std::map<std::string, int, std::less<>> kScrollCodes = {
    {"lineup", 0}, {"linedown", 1}, {"pageup", 2}, {"pagedown", 3},
    {"thumb", 4},  {"top", 6},      {"bottom", 7}};
}  // namespace

outcome::Result<std::optional<ScriptCommand>> ParseScriptLine(const std::string& lineIn)
{
    // The views from here on point into `lineIn`. The command holds its own copies as strings, so
    // it stays valid after the caller's line is gone.
    std::string_view line = Trim(lineIn);
    // The empty braces mean success with no command, which the caller must tell apart from an
    // error.
    if (line.empty() || line.front() == '#')
        return {};
    std::string_view rest = line;
    std::string_view verbWord = NextWord(rest);
    auto verb = kVerbs.find(verbWord);
    if (verb == kVerbs.end())
        return outcome::Fail(outcome::Code::BadInput,
                             "unknown command \"" + std::string(verbWord) + "\"");
    ScriptCommand command;
    command.verb = verb->second;

    auto fail = [](std::string message) {
        return outcome::Fail(outcome::Code::BadInput, std::move(message));
    };
    switch (command.verb) {
        case ScriptVerb::Run: {
            // No comment is recognised after run: a "#" and what follows it become part of the
            // command line.
            std::string_view commandLine = Trim(rest);
            if (commandLine.empty())
                return fail("run needs a command line");
            auto ansi = Utf8ToAnsi(commandLine);
            if (!ansi)
                return fail("the command line has characters the programs cannot see");
            // `text` is the ANSI form for the program, while the echo keeps the UTF-8 that was
            // read.
            command.text = *ansi;
            command.echo = "run " + std::string(commandLine);
            return command;
        }
        case ScriptVerb::Click:
        case ScriptVerb::Text:
        case ScriptVerb::List: {
            std::string_view id = NextWord(rest);
            if (!ParseId(id, command.id))
                return fail(std::string(verbWord) + " needs a control id");
            if (!OnlyComment(rest))
                return fail("unexpected text after the control id");
            // The echo is put together from the words, so `click   101  # ok` is echoed as `click
            // 101`.
            command.echo = std::string(verbWord) + " " + std::string(id);
            return command;
        }
        case ScriptVerb::Type:
        case ScriptVerb::Select:
        case ScriptVerb::DoubleClick: {
            std::string_view id = NextWord(rest);
            if (!ParseId(id, command.id))
                return fail(std::string(verbWord) + " needs a control id");
            rest = Trim(rest);
            std::string_view argument = rest;
            // A "#" here begins an entry number, not a comment. For type it is left to
            // UnquoteToAnsi, which refuses it, because typed text must be quoted.
            if (command.verb != ScriptVerb::Type && !rest.empty() && rest.front() == '#') {
                std::string_view number = NextWord(rest);
                // The word starts with "#", so substr(1) is valid, and a lone "#" gives an empty
                // id that is refused. 0 is refused because entries count from 1 and the field
                // keeps 0 when a text is given.
                if (!ParseId(number.substr(1), command.entryNumber) || command.entryNumber == 0)
                    return fail("an entry number is written #1, #2, ...");
            } else {
                auto text = UnquoteToAnsi(rest);
                if (!text)
                    return fail(std::string(verbWord) + " needs a quoted text");
                command.text = *text;
            }
            if (!OnlyComment(rest))
                return fail("unexpected text after the quoted text");
            // Cuts the argument as written out of the line, without the comment. For `select 101
            // #2 # x` the argument is `#2 # x`, 6 characters, and the remainder `# x` has 3, so
            // the first 3 stay and trim to `#2`.
            argument = Trim(argument.substr(0, argument.size() - Trim(rest).size()));
            command.echo =
                std::string(verbWord) + " " + std::string(id) + " " + std::string(argument);
            return command;
        }
        case ScriptVerb::Key: {
            std::string_view key = NextWord(rest);
            // Compared exactly, so `enter` in lower case is an error.
            if (key != "ENTER" && key != "ESCAPE" && key != "TAB" && key != "SHIFT+TAB")
                return fail("key is ENTER, ESCAPE, TAB or SHIFT+TAB");
            if (!OnlyComment(rest))
                return fail("unexpected text after the key");
            command.key = std::string(key);
            command.echo = "key " + command.key;
            return command;
        }
        case ScriptVerb::Menu: {
            // menu "File" "Save": the items' texts as they read, without "&" and the shortcut.
            rest = Trim(rest);
            // Each pass takes one quoted text off `rest`, and the loop ends at the first thing
            // that is not a quote. The order of the texts is the path through the menus.
            while (!rest.empty() && rest.front() == '"') {
                auto text = UnquoteToAnsi(rest);
                if (!text)
                    return fail("menu needs quoted item texts");
                command.menuPath.push_back(*text);
                rest = Trim(rest);
            }
            if (command.menuPath.empty())
                return fail("menu needs the quoted texts of the items, from the menu bar down");
            if (!OnlyComment(rest))
                return fail("unexpected text after the quoted texts");
            // `rest` is still the tail of `line`, so the difference in size is the length of the
            // command before a comment.
            command.echo = std::string(Trim(line.substr(0, line.size() - rest.size())));
            return command;
        }
        case ScriptVerb::Move:
        case ScriptVerb::Size: {
            // The two declarators are initialised from left to right, so `first` is the earlier
            // word.
            std::string_view first = NextWord(rest), second = NextWord(rest);
            if (!ParseNumber(first, command.x) || !ParseNumber(second, command.y))
                return fail(command.verb == ScriptVerb::Move
                                ? "move needs the window's new left and top"
                                : "size needs the window's new width and height");
            // Only size refuses negative numbers. A window may be moved to a negative left or top.
            if (command.verb == ScriptVerb::Size && (command.x < 0 || command.y < 0))
                return fail("a size is not negative");
            if (!OnlyComment(rest))
                return fail("unexpected text after the numbers");
            command.echo =
                std::string(verbWord) + " " + std::string(first) + " " + std::string(second);
            return command;
        }
        case ScriptVerb::Scroll: {
            // "scroll ID vert ..." scrolls control ID of the active window by its bar.
            std::string_view bar = NextWord(rest), control;
            // A first word that is not a bar must be a control id, and the bar is then the next
            // word. `scroll vert pageup` leaves `control` empty, while `scroll 101 vert pageup`
            // sets `id` to 101 and `scrollsControl`.
            if (bar != "vert" && bar != "horz") {
                control = bar;
                if (!ParseId(control, command.id))
                    return fail("scroll needs vert or horz");
                command.scrollsControl = true;
                bar = NextWord(rest);
            }
            std::string_view code = NextWord(rest);
            // Tested again because the word after a control id has not been checked yet.
            if (bar != "vert" && bar != "horz")
                return fail("scroll needs vert or horz");
            auto found = kScrollCodes.find(code);
            if (found == kScrollCodes.end())
                return fail("scroll is lineup, linedown, pageup, pagedown, top, bottom or thumb N");
            command.word = std::string(bar);
            command.code = found->second;
            command.echo = "scroll " + (control.empty() ? "" : std::string(control) + " ") +
                           std::string(bar) + " " + std::string(code);
            // Only thumb takes a position. `scroll vert thumb 40` gives code 4 with 40 in `x`;
            // after the other codes a number is refused as unexpected text.
            if (code == "thumb") {
                std::string_view position = NextWord(rest);
                if (!ParseNumber(position, command.x))
                    return fail("scroll thumb needs the thumb's position");
                command.echo += " " + std::string(position);
            }
            if (!OnlyComment(rest))
                return fail("unexpected text after the scroll");
            return command;
        }
        case ScriptVerb::Activate: {
            rest = Trim(rest);
            // Keeps the start of the quoted caption, since UnquoteToAnsi moves `rest` past it. The
            // echo is cut from this copy by size.
            std::string_view argument = rest;
            auto caption = UnquoteToAnsi(rest);
            if (!caption)
                return fail("activate needs a window's quoted caption");
            if (!OnlyComment(rest))
                return fail("unexpected text after the caption");
            command.text = *caption;
            command.echo =
                "activate " +
                std::string(Trim(argument.substr(0, argument.size() - Trim(rest).size())));
            return command;
        }
        case ScriptVerb::Minimize:
        case ScriptVerb::Maximize:
        case ScriptVerb::Restore:
        case ScriptVerb::Close:
        case ScriptVerb::Windows:
        case ScriptVerb::Wait:
            // These verbs take no argument.
            if (!OnlyComment(rest))
                return fail("unexpected text after " + std::string(verbWord));
            command.echo = std::string(verbWord);
            return command;
    }
    // Each verb in the table returns from its own case. Control would get here only for a verb
    // added to the enum and to kVerbs but not to the switch.
    return fail("unknown command");
}

}  // namespace plat
