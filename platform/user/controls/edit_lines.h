// The lines of a multiline edit's text, for a display that shows a long text a part at a time
// and for typing that replaces some lines of it.
//
// Lines end at "\n"; a "\r" right before it belongs to the line end (the edit control keeps
// CR LF, as Windows' does). The text always has one line more than it has line ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class TextLines {
public:
    // Finds the lines of a text; the text itself is not kept.
    void Index(std::string_view text);

    std::size_t Count() const { return m_starts.size(); }
    // Line `line` (below Count()) of the text that was indexed, without its line end.
    std::string_view Line(std::string_view text, std::size_t line) const;
    // The bytes of lines [first, first + count) of the text, without the last one's line end.
    // `count` is at least 1 and the lines lie below Count().
    std::pair<std::size_t, std::size_t> Span(std::string_view text, std::size_t first,
                                             std::size_t count) const;

private:
    std::vector<std::size_t> m_starts;  // where each line starts
};

// "\n" not already preceded by "\r" becomes CR LF: a multiline edit's line ends.
std::string WithCrLf(std::string_view text);

}  // namespace plat
