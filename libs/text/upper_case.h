// The one upper-casing of the project's own code: as DOS upper-cases names, drive letters and
// module names, the ASCII letters only, whatever the host's locale. (The edit control's
// ES_UPPERCASE is the programs' AnsiUpper, code page 1252's own, and lives with the control.)
#pragma once

#include <string>
#include <string_view>

namespace text {

inline char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperAscii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = UpperAscii(c);
    return upper;
}

}  // namespace text
