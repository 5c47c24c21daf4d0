#include "display/script.h"

#include <cctype>
#include <map>

#include "display/text_encoding.h"

namespace plat {

namespace {
std::string_view Trim(std::string_view text) {
    while (!text.empty() && isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !isspace(static_cast<unsigned char>(rest[end]))) ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

bool ParseId(std::string_view word, int& id) {
    if (word.empty() || word.size() > 5) return false;
    id = 0;
    for (char c : word) {
        if (!isdigit(static_cast<unsigned char>(c))) return false;
        id = id * 10 + (c - '0');
    }
    return id <= 0xFFFF;
}

// What may follow the last argument: nothing, or a comment.
bool OnlyComment(std::string_view rest) {
    rest = Trim(rest);
    return rest.empty() || rest.front() == '#';
}

const std::map<std::string, ScriptVerb, std::less<>> kVerbs = {
    {"run", ScriptVerb::Run},     {"click", ScriptVerb::Click},   {"type", ScriptVerb::Type},
    {"select", ScriptVerb::Select}, {"dblclick", ScriptVerb::DoubleClick}, {"key", ScriptVerb::Key},
    {"close", ScriptVerb::Close}, {"menu", ScriptVerb::Menu},     {"text", ScriptVerb::Text},
    {"list", ScriptVerb::List},
    {"windows", ScriptVerb::Windows}, {"wait", ScriptVerb::Wait}};
}  // namespace

ParsedLine ParseScriptLine(const std::string& lineIn) {
    std::string_view line = Trim(lineIn);
    if (line.empty() || line.front() == '#') return {};
    std::string_view rest = line;
    std::string_view verbWord = NextWord(rest);
    auto verb = kVerbs.find(verbWord);
    if (verb == kVerbs.end()) return {std::nullopt, "unknown command \"" + std::string(verbWord) + "\""};
    ScriptCommand command;
    command.verb = verb->second;

    auto fail = [&](const std::string& message) { return ParsedLine{std::nullopt, message}; };
    switch (command.verb) {
    case ScriptVerb::Run: {
        std::string_view commandLine = Trim(rest);
        if (commandLine.empty()) return fail("run needs a command line");
        auto ansi = Utf8ToAnsi(commandLine);
        if (!ansi) return fail("the command line has characters the programs cannot see");
        command.text = *ansi;
        command.echo = "run " + std::string(commandLine);
        return {command, {}};
    }
    case ScriptVerb::Click:
    case ScriptVerb::Text:
    case ScriptVerb::List: {
        std::string_view id = NextWord(rest);
        if (!ParseId(id, command.id)) return fail(std::string(verbWord) + " needs a control id");
        if (!OnlyComment(rest)) return fail("unexpected text after the control id");
        command.echo = std::string(verbWord) + " " + std::string(id);
        return {command, {}};
    }
    case ScriptVerb::Type:
    case ScriptVerb::Select:
    case ScriptVerb::DoubleClick: {
        std::string_view id = NextWord(rest);
        if (!ParseId(id, command.id)) return fail(std::string(verbWord) + " needs a control id");
        rest = Trim(rest);
        std::string_view argument = rest;
        if (command.verb != ScriptVerb::Type && !rest.empty() && rest.front() == '#') {
            std::string_view number = NextWord(rest);
            if (!ParseId(number.substr(1), command.entryNumber) || command.entryNumber == 0)
                return fail("an entry number is written #1, #2, ...");
        } else {
            auto text = UnquoteToAnsi(rest);
            if (!text) return fail(std::string(verbWord) + " needs a quoted text");
            command.text = *text;
        }
        if (!OnlyComment(rest)) return fail("unexpected text after the quoted text");
        argument = Trim(argument.substr(0, argument.size() - Trim(rest).size()));
        command.echo = std::string(verbWord) + " " + std::string(id) + " " + std::string(argument);
        return {command, {}};
    }
    case ScriptVerb::Key: {
        std::string_view key = NextWord(rest);
        if (key != "ENTER" && key != "ESCAPE" && key != "TAB" && key != "SHIFT+TAB")
            return fail("key is ENTER, ESCAPE, TAB or SHIFT+TAB");
        if (!OnlyComment(rest)) return fail("unexpected text after the key");
        command.key = std::string(key);
        command.echo = "key " + command.key;
        return {command, {}};
    }
    case ScriptVerb::Menu: {
        // menu "File" "Save": the items' texts as they read, without "&" and the shortcut.
        rest = Trim(rest);
        while (!rest.empty() && rest.front() == '"') {
            auto text = UnquoteToAnsi(rest);
            if (!text) return fail("menu needs quoted item texts");
            command.menuPath.push_back(*text);
            rest = Trim(rest);
        }
        if (command.menuPath.empty()) return fail("menu needs the quoted texts of the items, from the menu bar down");
        if (!OnlyComment(rest)) return fail("unexpected text after the quoted texts");
        command.echo = std::string(Trim(line.substr(0, line.size() - rest.size())));
        return {command, {}};
    }
    case ScriptVerb::Close:
    case ScriptVerb::Windows:
    case ScriptVerb::Wait:
        if (!OnlyComment(rest)) return fail("unexpected text after " + std::string(verbWord));
        command.echo = std::string(verbWord);
        return {command, {}};
    }
    return fail("unknown command");
}

}  // namespace plat
