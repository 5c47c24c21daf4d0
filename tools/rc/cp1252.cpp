/*
 * Converts UTF-8 text to code page 1252 one character at a time, and gives an error instead of a
 * partial text at the first character that cannot be converted.
 */
#include "cp1252.h"

#include "code_page_1252.h"

#include <cstdio>

namespace rc {

outcome::Result<std::string> Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // The loop has no step of its own: DecodeUtf8 must move pos past the character it reads.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::optional<char32_t> c = cp1252::DecodeUtf8(utf8, pos);
        if (!c)
            return outcome::Fail(outcome::Code::BadInput, "text is not valid UTF-8");
        const std::optional<unsigned char> b = cp1252::ByteOf(*c);
        if (!b) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(*c));
            return outcome::Fail(outcome::Code::BadInput, std::string("character ") + name +
                                                              " has no form in code page 1252");
        }
        out += static_cast<char>(*b);
    }
    return out;
}

}  // namespace rc
