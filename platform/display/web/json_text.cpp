/*
 * Appends a text to the JSON being built, as a quoted and escaped string. `Key` and `String` in
 * the header place any comma first and then come here, so this code adds nothing between values.
 * It takes each stretch in one of three ways: plain ASCII is copied as a run, bytes from 0x80 up
 * are checked as UTF-8, and the rest is escaped.
 */
#include "display/web/json_text.h"

namespace session {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t SequenceAt(std::string_view text)
{
    // `text` must not be empty, as the first byte is read before any size check. The cast matters
    // where `char` is signed: 0xE2 would compare as a negative number.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off at the end gives 0 without a read past it.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// A character that JSON takes inside a string as it is.
bool IsPlain(unsigned char c)
{
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}
}  // namespace

void JsonText::AppendString(std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789abcdef";
    m_text += '"';
    for (std::size_t at = 0; at < utf8.size();) {
        // Most of a screen's text is plain ASCII that goes as it is: a run of it at once.
        std::size_t plain = at;
        while (plain < utf8.size() && IsPlain(static_cast<unsigned char>(utf8[plain])))
            ++plain;
        if (plain > at) {
            m_text.append(utf8.data() + at, plain - at);
            at = plain;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(utf8[at]);
        if (c >= 0x80) {
            std::size_t length = SequenceAt(utf8.substr(at));
            if (length == 0) {
                m_text += kReplacement;
                // Only one byte is passed over, so the next gets its own check: E2 82 41 becomes
                // two replacement characters and then "A".
                ++at;
            } else {
                m_text.append(utf8, at, length);
                at += length;
            }
            continue;
        }
        ++at;
        switch (c) {
            case '"':
                m_text += "\\\"";
                break;
            case '\\':
                m_text += "\\\\";
                break;
            case '\b':
                m_text += "\\b";
                break;
            case '\f':
                m_text += "\\f";
                break;
            case '\n':
                m_text += "\\n";
                break;
            case '\r':
                m_text += "\\r";
                break;
            case '\t':
                m_text += "\\t";
                break;
            default:
                if (c < 0x20) {
                    m_text += "\\u00";
                    m_text += kHex[c >> 4];
                    m_text += kHex[c & 15];
                } else {
                    m_text += static_cast<char>(c);
                }
        }
    }
    m_text += '"';
}

}  // namespace session
