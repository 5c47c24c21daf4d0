/*
 * Converts text between the programs' single-byte ANSI and UTF-8, and writes and reads the quoted
 * form. Both directions go through code points, one character at a time, with the code page tables
 * and the UTF-8 coding left to cp1252. Going to UTF-8 cannot fail, while going to ANSI gives no
 * result at all if a single character does not fit. UnquoteToAnsi resolves the escapes first and
 * converts the finished text last.
 */
#include "display/text_encoding.h"

#include "code_page_1252.h"

#include <array>
#include <cstdio>

namespace plat {

namespace {
// The programs may hold any byte: the five that code page 1252 leaves undefined stand for the
// C1 control characters of the same numbers, both ways, so that no text is lost at the edge.
char32_t AnsiToCodePoint(unsigned char byte)
{
    return cp1252::CharacterOf(byte).value_or(byte);
}

std::optional<char> CodePointToAnsi(char32_t cp)
{
    if (const auto byte = cp1252::ByteOf(cp))
        return static_cast<char>(*byte);
    // Takes back what AnsiToCodePoint lets through: U+0081 becomes byte 0x81, which the code page
    // leaves undefined. U+0080 is refused, because byte 0x80 is the euro sign. The range test also
    // means the casts lose nothing.
    if (cp >= 0x80 && cp < 0xA0 && !cp1252::CharacterOf(static_cast<unsigned char>(cp)))
        return static_cast<char>(cp);
    return std::nullopt;
}

using cp1252::AppendUtf8;

// Decodes one UTF-8 sequence and removes it from `in`; false when malformed.
bool NextCodePoint(std::string_view& in, char32_t& cp)
{
    // DecodeUtf8 moves `pos` past the sequence it read. On failure `in` and `cp` are left as they
    // were.
    std::size_t pos = 0;
    const auto decoded = cp1252::DecodeUtf8(in, pos);
    if (!decoded)
        return false;
    cp = *decoded;
    in.remove_prefix(pos);
    return true;
}
}  // namespace

std::string AnsiToUtf8(std::string_view ansi)
{
    std::string out;
    // Only a lower bound, as characters beyond ASCII take more than one byte in UTF-8.
    out.reserve(ansi.size());
    for (char c : ansi)
        AppendUtf8(out, AnsiToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8)
{
    std::string out;
    // An empty input gives an empty string, which is a result and not a failure.
    while (!utf8.empty()) {
        char32_t cp;
        if (!NextCodePoint(utf8, cp))
            return std::nullopt;
        auto c = CodePointToAnsi(cp);
        if (!c)
            return std::nullopt;
        out += *c;
    }
    return out;
}

std::string QuoteAnsi(std::string_view ansi)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(ansi[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            // A backslash that ends the text would otherwise escape the closing quote, and one
            // before these characters would read as an escape. `C:\new` is thus written `C:\\new`.
            bool last = i + 1 == ansi.size();
            char next = last ? 0 : ansi[i + 1];
            out +=
                (last || next == 'n' || next == 'x' || next == '"' || next == '\\') ? "\\\\" : "\\";
        } else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            AppendUtf8(out, AnsiToCodePoint(c));
        }
    }
    return out + "\"";
}

std::optional<std::string> UnquoteToAnsi(std::string_view& in)
{
    if (in.empty() || in[0] != '"')
        return std::nullopt;
    std::string_view rest = in.substr(1);
    std::string utf8;
    for (;;) {
        if (rest.empty())
            return std::nullopt;
        char c = rest[0];
        // Only a bare quote ends the text; the branch below removes an escaped one together with
        // its backslash.
        if (c == '"') {
            rest.remove_prefix(1);
            break;
        }
        if (c == '\\' && rest.size() >= 2) {
            char next = rest[1];
            if (next == 'n') {
                utf8 += '\n';
                rest.remove_prefix(2);
                continue;
            }
            if (next == '"') {
                utf8 += '"';
                rest.remove_prefix(2);
                continue;
            }
            if (next == '\\') {
                utf8 += '\\';
                rest.remove_prefix(2);
                continue;
            }
            if (next == 'x' && rest.size() >= 4 && isxdigit(static_cast<unsigned char>(rest[2])) &&
                isxdigit(static_cast<unsigned char>(rest[3]))) {
                // Exactly two digits are read, so `\x09A` is a tab followed by the letter A.
                utf8 += static_cast<char>(std::stoi(std::string(rest.substr(2, 2)), nullptr, 16));
                rest.remove_prefix(4);
                continue;
            }
        }
        // A backslash that starts no known escape stands for itself, and so does `\x` without two
        // hex digits.
        utf8 += c;
        rest.remove_prefix(1);
    }
    // `in` is advanced only once the conversion has succeeded, so after a failure the caller still
    // has the whole text.
    auto ansi = Utf8ToAnsi(utf8);
    if (!ansi)
        return std::nullopt;
    in = rest;
    return ansi;
}

}  // namespace plat
