/*
 * Cuts script text into tokens on demand, so a caller pulls them with Next until it gets End. A
 * call skips blanks and comments, then lets the first character decide which kind of token to
 * read. The position, the line count and two flags, for a line's start and for an open directive,
 * carry over between calls and decide whether a line end counts. String tokens keep their raw
 * spelling; UnescapeString and DecodeString resolve it later, when the parser knows how the text
 * is used. Errors leave as a thrown CompileError with file and line.
 */
#include "lexer.h"

#include "cp1252.h"
#include "script.h"

#include <algorithm>
#include <cctype>

namespace rc {
namespace {

bool IsIdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

Lexer::Lexer(std::string file, std::string_view text) : m_file(std::move(file)), m_text(text)
{
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
        m_pos = 3;  // editors on Windows like to add a BOM
}

void ThrowCompileError(const std::string& file, int line, std::string message)
{
    throw CompileError{outcome::Error{outcome::Code::BadInput, std::move(message), file, line}};
}

void Lexer::Fail(int line, const std::string& message) const
{
    ThrowCompileError(m_file, line, message);
}

// Inside a directive it stops in front of the line end without consuming it. Next then closes the
// directive, and the call after that skips and counts the line end, so the EndOfLine token still
// carries the directive's own line.
bool Lexer::SkipBlanks()
{
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        const char after = m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : '\0';
        if (c == '\n') {
            if (m_inDirective)
                return true;
            ++m_line;
            ++m_pos;
            m_atLineStart = true;
        } else if (c == '\\' && m_inDirective && (after == '\n' || after == '\r')) {
            // If no line end follows, find gives npos; taking the smaller value before adding 1
            // keeps the sum from wrapping to 0 and lands on the end of the text.
            m_pos = std::min(m_text.find('\n', m_pos), m_text.size() - 1) +
                    1;  // a continued directive line
            ++m_line;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++m_pos;
        } else if (c == '/' && after == '/') {
            // Stops at the line end, not past it, so that the end is still counted or closes the
            // directive.
            m_pos = std::min(m_text.find('\n', m_pos), m_text.size());
        } else if (c == '/' && after == '*') {
            const std::size_t end = m_text.find("*/", m_pos + 2);
            if (end == std::string_view::npos)
                Fail(m_line, "unterminated comment");
            // m_line must follow the line ends inside a comment. m_atLineStart stays as it was, so
            // a '#' after a comment that opens a line still starts a directive.
            for (std::size_t i = m_pos; i < end; ++i)
                if (m_text[i] == '\n')
                    ++m_line;
            m_pos = end + 2;
        } else {
            break;
        }
    }
    return false;
}

Token Lexer::Next()
{
    const std::size_t before = m_pos;
    const bool lineEnded = SkipBlanks();
    Token token;
    token.file = m_file;
    token.line = m_line;
    token.spaceBefore = m_pos != before;

    // A directive cut off by the end of the text still gets its EndOfLine first, and End comes
    // with the next call. RestOfDirective in the parser loops until EndOfLine and relies on this.
    if (lineEnded || (m_pos >= m_text.size() && m_inDirective)) {
        m_inDirective = false;
        token.kind = TokenKind::EndOfLine;
        return token;
    }
    if (m_pos >= m_text.size())
        return token;  // End

    const bool atLineStart = m_atLineStart;
    m_atLineStart = false;
    const char c = m_text[m_pos];

    if (c == '#' && atLineStart) {
        ++m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsIdentChar(m_text[m_pos]))
            ++m_pos;
        token.kind = TokenKind::Directive;
        token.text = m_text.substr(start, m_pos - start);
        m_inDirective = true;
        return token;
    }
    if (IsIdentStart(c)) {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsIdentChar(m_text[m_pos]))
            ++m_pos;
        token.kind = TokenKind::Identifier;
        token.text = m_text.substr(start, m_pos - start);
        return token;
    }
    if (std::isdigit(static_cast<unsigned char>(c)))
        return LexNumber(std::move(token));
    if (c == '"')
        return LexString(std::move(token));

    token.kind = TokenKind::Punct;
    token.text = std::string(1, c);
    ++m_pos;
    return token;
}

Token Lexer::LexNumber(Token token)
{
    const std::size_t start = m_pos;
    // Letters are taken too, so "12ab" is one malformed number, not a number and a name.
    while (m_pos < m_text.size() && IsIdentChar(m_text[m_pos]))
        ++m_pos;
    token.kind = TokenKind::Number;
    token.text = m_text.substr(start, m_pos - start);

    // 0x hex or decimal (a leading zero does not mean octal to rc), then L or U suffixes.
    std::string_view digits = token.text;
    int base = 10;
    // "0x1FL" loses its prefix and suffix and reads "1F" in base 16, which is 31; "010" is 10.
    if (digits.size() > 2 && (digits.substr(0, 2) == "0x" || digits.substr(0, 2) == "0X")) {
        base = 16;
        digits.remove_prefix(2);
    }
    while (!digits.empty() &&
           std::string_view("LlUu").find(digits.back()) != std::string_view::npos)
        digits.remove_suffix(1);
    if (digits.empty())
        Fail(token.line, "malformed number '" + token.text + "'");
    uint64_t value = 0;
    for (char d : digits) {
        const int digit = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                          : base == 16 && std::isxdigit(static_cast<unsigned char>(d))
                              ? std::tolower(static_cast<unsigned char>(d)) - 'a' + 10
                              : -1;
        if (digit < 0)
            Fail(token.line, "malformed number '" + token.text + "'");
        value = value * base + digit;
        // Testing after each digit keeps value below 2^32 before the next multiplication, so 64
        // bits cannot overflow.
        if (value > 0xFFFFFFFFu)
            Fail(token.line, "number '" + token.text + "' does not fit in 32 bits");
    }
    token.value = static_cast<int64_t>(value);
    return token;
}

Token Lexer::LexString(Token token)
{
    std::size_t pos = m_pos + 1;
    for (;;) {
        if (pos >= m_text.size() || m_text[pos] == '\n')
            Fail(token.line, "unterminated string");
        // A backslash hides the character after it, so \" does not end the string; before a line
        // end it hides nothing, and the string is reported as unterminated.
        if (m_text[pos] == '\\' && pos + 1 < m_text.size() && m_text[pos + 1] != '\n') {
            pos += 2;
        } else if (m_text[pos] == '"') {
            if (pos + 1 < m_text.size() && m_text[pos + 1] == '"')
                pos += 2;  // "" is a quote
            else
                break;
        } else {
            ++pos;
        }
    }
    token.kind = TokenKind::String;
    // Doubled quotes and escapes stay in the text: "a""b" gives a""b.
    token.text = m_text.substr(m_pos + 1, pos - m_pos - 1);
    m_pos = pos + 1;
    return token;
}

std::string UnescapeString(const Token& token)
{
    const std::string& raw = token.text;
    std::string utf8;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {  // the lexer only lets "" through
            utf8 += '"';
            ++i;
        } else if (c == '\\' && i + 1 < raw.size()) {
            switch (const char e = raw[++i]) {
                case 'n':
                    utf8 += '\n';
                    break;
                case 't':
                    utf8 += '\t';
                    break;
                case 'r':
                    utf8 += '\r';
                    break;
                case '\\':
                    utf8 += '\\';
                    break;
                case '"':
                    utf8 += '"';
                    break;
                default:
                    utf8 += '\\';
                    utf8 += e;
                    break;
            }
        } else {
            utf8 += c;
        }
    }
    return utf8;
}

std::string DecodeString(const Token& token)
{
    const std::string utf8 = UnescapeString(token);
    const outcome::Result<std::string> text = Utf8ToCp1252(utf8);
    if (!text)
        ThrowCompileError(token.file, token.line,
                          "in string \"" + token.text + "\": " + text.error().message);
    // UnescapeString leaves \0 as a backslash and a 0, so the test is for a zero byte in the
    // script itself.
    if (text->find('\0') != std::string::npos)
        ThrowCompileError(token.file, token.line, "a string cannot hold a zero character");
    return *text;
}

}  // namespace rc
