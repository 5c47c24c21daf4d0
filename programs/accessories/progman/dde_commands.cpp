/*
 * Reads an execute string from left to right into a list of commands. ParseDdeCommands makes one
 * TCommandReader for the whole string, and ParseCommand takes one bracketed command from it per
 * call. The reader's position only moves forward: a failed step does not go back, so the first
 * error ends the parse. Spaces are skipped before each piece.
 */
#include "dde_commands.h"

#include <cctype>

namespace {

class TCommandReader {
public:
    explicit TCommandReader(const std::string& text) : m_text(text) {}

    bool AtEnd() { return SkipSpaces() == m_text.size(); }

    bool Take(char c)
    {
        SkipSpaces();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // Letters and digits only; the name ends at the first other character, which stays unread.
    bool Name(std::string& name)
    {
        SkipSpaces();
        std::size_t start = m_at;
        while (m_at < m_text.size() && std::isalnum(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        name = m_text.substr(start, m_at - start);
        return !name.empty();
    }

    // One argument, up to the comma or the closing parenthesis that follows it.
    bool Argument(std::string& arg)
    {
        SkipSpaces();
        arg.clear();
        // Text in quotes is taken as it stands, spaces included, and a quote cannot be part of it.
        // Only spaces may follow before the comma or parenthesis, which is left for the caller to
        // take.
        if (m_at < m_text.size() && m_text[m_at] == '"') {
            std::size_t close = m_text.find('"', m_at + 1);
            if (close == std::string::npos)
                return false;
            arg = m_text.substr(m_at + 1, close - m_at - 1);
            m_at = close + 1;
            SkipSpaces();
            return m_at < m_text.size() && (m_text[m_at] == ',' || m_text[m_at] == ')');
        }
        // An argument without quotes may be empty: "(a,,b)" gives "a", "" and "b". Spaces inside
        // it stay and those at its end go, while a bracket, an opening parenthesis or a quote
        // makes the string malformed.
        std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != ',' && m_text[m_at] != ')') {
            if (m_text[m_at] == '(' || m_text[m_at] == '[' || m_text[m_at] == ']' ||
                m_text[m_at] == '"')
                return false;
            ++m_at;
        }
        if (m_at == m_text.size())
            return false;
        arg = m_text.substr(start, m_at - start);
        while (!arg.empty() && std::isspace(static_cast<unsigned char>(arg.back())))
            arg.pop_back();
        return true;
    }

private:
    std::size_t SkipSpaces()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        return m_at;
    }

    // Held by reference, so the string must outlive the reader.
    const std::string& m_text;
    std::size_t m_at = 0;
};

// The parentheses may be missing altogether: "[Name]" gives a command without arguments. On
// failure `command` may be half filled, and the caller drops it.
bool ParseCommand(TCommandReader& reader, TDdeCommand& command)
{
    if (!reader.Take('[') || !reader.Name(command.name))
        return false;
    if (reader.Take('(')) {
        // "()" holds no argument at all.
        if (!reader.Take(')')) {
            for (;;) {
                std::string arg;
                if (!reader.Argument(arg))
                    return false;
                command.args.push_back(arg);
                if (reader.Take(')'))
                    break;
                if (!reader.Take(','))
                    return false;
            }
        }
    }
    return reader.Take(']');
}

}  // namespace

bool ParseDdeCommands(const std::string& text, std::vector<TDdeCommand>& commands)
{
    std::vector<TDdeCommand> parsed;
    TCommandReader reader(text);
    while (!reader.AtEnd()) {
        TDdeCommand command;
        if (!ParseCommand(reader, command)) {
            commands.clear();
            return false;
        }
        parsed.push_back(command);
    }
    commands = std::move(parsed);
    // A string that is empty or all spaces parses without an error but holds no command, and so
    // counts as a failure.
    return !commands.empty();
}
