#include "display/text_encoding.h"

#include <array>
#include <cstdio>

namespace plat {

namespace {
// Code points of the bytes 0x80 to 0x9F; 0 where code page 1252 leaves the byte undefined.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t AnsiToCodePoint(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) {
        char32_t cp = kHighControls[byte - 0x80];
        return cp ? cp : byte;  // undefined bytes map to the C1 control of the same number
    }
    return byte;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::optional<char> CodePointToAnsi(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == cp || (kHighControls[i] == 0 && cp == 0x80 + i))
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

// Decodes one UTF-8 sequence; false when malformed.
bool NextCodePoint(std::string_view& in, char32_t& cp)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
    unsigned char lead = byte(0);
    std::size_t length = lead < 0x80         ? 1
                         : (lead >> 5) == 6  ? 2
                         : (lead >> 4) == 14 ? 3
                         : (lead >> 3) == 30 ? 4
                                             : 0;
    if (length == 0 || in.size() < length)
        return false;
    cp = length == 1   ? lead
         : length == 2 ? (lead & 0x1F)
         : length == 3 ? (lead & 0x0F)
                       : (lead & 0x07);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    in.remove_prefix(length);
    return true;
}
}  // namespace

std::string AnsiToUtf8(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        AppendUtf8(out, AnsiToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8)
{
    std::string out;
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
                utf8 += static_cast<char>(std::stoi(std::string(rest.substr(2, 2)), nullptr, 16));
                rest.remove_prefix(4);
                continue;
            }
        }
        utf8 += c;
        rest.remove_prefix(1);
    }
    auto ansi = Utf8ToAnsi(utf8);
    if (!ansi)
        return std::nullopt;
    in = rest;
    return ansi;
}

}  // namespace plat
