/*
 * Keeps a table of where each line of a text starts, so that any run of lines can be cut out
 * without another scan. Index fills the table; Span and Line then read it with the text passed in
 * again, which must be the same text that was indexed. WithCrLf stands apart and rewrites a text's
 * line ends.
 */
#include "user/controls/edit_lines.h"

#include <cstring>

namespace plat {

void TextLines::Index(std::string_view text)
{
    m_starts.clear();
    m_starts.push_back(0);
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (const char* at = begin; at < end;) {
        const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (!found)
            break;
        at = static_cast<const char*>(found) + 1;
        m_starts.push_back(static_cast<std::size_t>(at - begin));
    }
}

std::pair<std::size_t, std::size_t> TextLines::Span(std::string_view text, std::size_t first,
                                                    std::size_t count) const
{
    std::size_t last = first + count - 1;
    std::size_t start = m_starts[first];
    std::size_t end = last + 1 < m_starts.size() ? m_starts[last + 1] - 1 : text.size();
    if (last + 1 < m_starts.size() && end > start && text[end - 1] == '\r')
        --end;
    return {start, end};
}

std::string_view TextLines::Line(std::string_view text, std::size_t line) const
{
    auto [start, end] = Span(text, line, 1);
    return text.substr(start, end - start);
}

std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace plat
