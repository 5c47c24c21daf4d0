// Texts at the display's edge: the programs' Windows ANSI code page (1252) to UTF-8 and back,
// and the quoted form that scripts and transcripts share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

std::string AnsiToUtf8(std::string_view ansi);
// Empty when the text holds a character that code page 1252 cannot carry, or is no UTF-8.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);

// "TEXT" in UTF-8: \n for a line feed, \" for a quote, \xHH for other control bytes; a
// backslash is doubled only where it is followed by n, x, a quote or a backslash, or ends the
// text, so paths read plainly ("C:\VARNOCK", "C:\\").
std::string QuoteAnsi(std::string_view ansi);

// Reads a quoted text at the start of `in` (UTF-8, the same escapes), returns it in ANSI and
// removes it from `in`. Empty when there is no well-formed quoted text.
std::optional<std::string> UnquoteToAnsi(std::string_view& in);

}  // namespace plat
