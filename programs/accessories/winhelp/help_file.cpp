/*
 * Turns the text of a help file into a title and a list of topics, refusing the whole text at the
 * first line that breaks the format. ParseHelpFile takes one line at a time, cuts its line end and
 * trailing blanks, and sorts it into comment, directive or body text. Body lines go to a single
 * TBodyWriter, which gathers the text of the newest topic until the next #topic line or the end of
 * the input takes it out.
 */
#include "help_file.h"

#include <strings.h>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimRight(std::string_view line)
{
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

std::string_view TrimLeft(std::string_view line)
{
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    return line;
}

// "#word rest": true when the line is that directive, with what follows it in *rest.
bool IsDirective(std::string_view line, std::string_view word, std::string_view* rest)
{
    // The view has no terminating NUL, so this length check is what keeps the comparison below
    // inside the line.
    if (line.size() < word.size() + 1 || line[0] != '#')
        return false;
    if (strncasecmp(line.data() + 1, word.data(), word.size()) != 0)
        return false;
    std::string_view after = line.substr(word.size() + 1);
    // The word must end here: "#topics" does not pass as "#topic".
    if (!after.empty() && !IsBlank(after.front()))
        return false;
    *rest = TrimLeft(after);
    return true;
}

// A comment is '#' alone or followed by a blank.
bool IsComment(std::string_view line)
{
    return line == "#" || (line.size() > 1 && line[0] == '#' && IsBlank(line[1]));
}

// A topic's body: lines that follow each other join into one paragraph, which the viewer
// wraps; an empty line ends a paragraph; a line that starts with a blank stands on its own as
// written. Empty lines at the start and the end are dropped.
class TBodyWriter {
public:
    void Add(std::string_view line)
    {
        if (line.empty()) {
            m_inParagraph = false;
            // Breaks are only noted here and written by the next line that has text, so several
            // empty lines count as one and those at the end vanish.
            if (!m_text.empty())
                m_pendingBreaks = 2;
            return;
        }
        bool ownLine = IsBlank(line.front());
        if (m_inParagraph && !ownLine) {
            m_text += ' ';
        } else {
            // A line on its own, or the one after it, still needs one break. "a", "b", " c", "d"
            // gives "a b", " c" and "d" on three lines.
            if (m_pendingBreaks == 0 && !m_text.empty())
                m_pendingBreaks = 1;
            for (int i = 0; i < m_pendingBreaks; ++i)
                m_text += "\r\n";
            m_pendingBreaks = 0;
        }
        m_text += line;
        m_inParagraph = !ownLine;
    }
    std::string Take()
    {
        m_inParagraph = false;
        m_pendingBreaks = 0;
        return std::move(m_text);
    }

private:
    std::string m_text;
    bool m_inParagraph = false;
    int m_pendingBreaks = 0;
};

}  // namespace

bool ParseHelpFile(std::string_view text, THelpFile& help, std::string* error)
{
    auto fail = [&](int line, const std::string& reason) {
        if (error)
            *error = line > 0 ? "line " + std::to_string(line) + ": " + reason : reason;
        return false;
    };
    // LoadHelpFile stops reading once it is past this limit, so a text it cut short is refused
    // here.
    if (text.size() > kLargestHelpFile)
        return fail(0, "the file is larger than 64 KB");

    // Filled apart from the caller's help, which is replaced only after the last check.
    THelpFile read;
    TBodyWriter body;
    bool seenHeader = false;
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The CR has to go first, since TrimRight stops at it. A line of blanks becomes empty and
        // so ends a paragraph.
        line = TrimRight(line);

        std::string_view rest;
        // Skipped before the body sees it, so a comment inside a paragraph does not split it.
        if (IsComment(line))
            continue;
        if (!seenHeader) {
            if (line.empty())
                continue;
            if (!IsDirective(line, "help", &rest))
                return fail(number, "a help file starts with #help and its title");
            if (rest.empty() || rest.size() > kLongestHelpTitle)
                return fail(number, "the title is missing or too long");
            read.title = rest;
            seenHeader = true;
        } else if (IsDirective(line, "topic", &rest)) {
            if (rest.empty() || rest.size() > kLongestHelpTitle)
                return fail(number, "the topic's title is missing or too long");
            for (const THelpTopic& topic : read.topics)
                if (strcasecmp(topic.title.c_str(), std::string(rest).c_str()) == 0)
                    return fail(number, "a second topic titled \"" + std::string(rest) + "\"");
            if (read.topics.size() == kMostHelpTopics)
                return fail(number, "more than 200 topics");
            // The body gathered so far belongs to the previous topic and must be taken before the
            // new one is added.
            if (!read.topics.empty())
                read.topics.back().text = body.Take();
            read.topics.push_back(THelpTopic{std::string(rest), ""});
        } else if (line.size() > 1 && line[0] == '#' && line[1] == '#') {
            if (read.topics.empty())
                return fail(number, "text before the first #topic");
            // A doubled # stands for a literal one: "##5" becomes "#5".
            body.Add(line.substr(1));
        } else if (!line.empty() && line[0] == '#') {
            // A second #help also ends up here, as the header is looked for only once.
            return fail(number, "unknown directive " +
                                    std::string(line.substr(0, line.find_first_of(" \t"))));
        } else if (read.topics.empty()) {
            if (!line.empty())
                return fail(number, "text before the first #topic");
        } else {
            body.Add(line);
        }
    }
    if (!seenHeader)
        return fail(0, "a help file starts with #help and its title");
    if (read.topics.empty())
        return fail(0, "the file has no topics");
    read.topics.back().text = body.Take();
    help = std::move(read);
    return true;
}
