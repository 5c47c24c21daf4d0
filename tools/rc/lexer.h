// Splits a resource script (or a header it includes) into tokens.
//
// Preprocessor lines are the one place where line ends matter: a '#' that opens a line gives
// a Directive token, the rest of that line follows as ordinary tokens, and an EndOfLine token
// closes it. Everywhere else line ends are blanks.
#pragma once

#include "outcome.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rc {

enum class TokenKind { Identifier, Number, String, Punct, Directive, EndOfLine, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;   // identifier, directive word, punctuation, or a string's raw contents
    int64_t value = 0;  // numbers only
    std::string file;   // as the diagnostics name it
    int line = 0;
    int expansionDepth = 0;    // how many macro expansions produced this token
    bool spaceBefore = false;  // tells "#define F(x)" (a function-like macro) from "#define F (x)"
};

class Lexer {
public:
    // `file` names the text in diagnostics; the text must outlive the lexer.
    Lexer(std::string file, std::string_view text);

    Token Next();
    const std::string& File() const { return m_file; }

private:
    bool SkipBlanks();  // true when a line end was crossed inside a directive
    Token LexNumber(Token token);
    Token LexString(Token token);
    [[noreturn]] void Fail(int line, const std::string& message) const;

    std::string m_file;
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    bool m_atLineStart = true;
    bool m_inDirective = false;
};

// A string literal's text with its escapes resolved, still UTF-8. Escapes follow Windows' rc:
// "" and \" for a quote, \\, \n, \t, \r; any other backslash stays as written, so
// "C:\WINDOWS" means what it says.
std::string UnescapeString(const Token& token);

// The bytes a string literal stands for in code page 1252 (the script itself is UTF-8).
// Throws CompileError naming the token's file and line.
std::string DecodeString(const Token& token);

// The first error in a script ends its compilation, as a compiler's does: the lexer and the
// parser throw it from wherever they are, deep in the descent, and the parser's entry point
// (ParseScript) catches it and returns it as the error of its Result. It never leaves rc_lib.
struct CompileError {
    outcome::Error error;  // the file in path, the line in line; the message without either
};
[[noreturn]] void ThrowCompileError(const std::string& file, int line, std::string message);

}  // namespace rc
