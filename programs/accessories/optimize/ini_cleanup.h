// What the optimizer finds in an initialization file (WIN.INI, SYSTEM.INI) and the file
// without it: lines that a section holds more than once, and sections that hold nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A file's bytes as lines: each line without its line end, each line's own line end as it was
// (CR LF or LF; none for the last line when the file does not end in one), and the file from
// its first Ctrl-Z on, which Windows does not read as part of the file and which is kept as it
// is. A CR alone before the Ctrl-Z leaves the lines untold: it may end a line or belong to one,
// and Windows reads it as neither.
struct TIniText {
    std::vector<std::string> lines;
    std::vector<std::string> ends;
    std::string rest;
    bool linesTold = true;
};

TIniText SplitIniText(std::string_view bytes);
// The bytes again: every line with its own line end, then the rest.
std::string JoinIniText(const TIniText& ini);

enum class TFindingKind {
    RepeatedLine,  // the same line, byte for byte, further up in the same section
    EmptySection,  // a heading with no line but empty ones before the next heading or the end
};

struct TFinding {
    TFindingKind kind;
    std::size_t line;       // the repeated line, or the empty section's heading (0 = first)
    std::size_t lineCount;  // the lines that cleaning removes from `line` on
    std::string section;    // the heading of the section, as written; empty before the first
};

// Every finding, in the order of the file. A section runs from its heading to the next one;
// lines before the first heading count as a section of their own. Empty lines (nothing but
// blanks) never repeat, and an empty section goes with the empty lines that follow it.
std::vector<TFinding> FindRedundantLines(const TIniText& ini);

// The file without the lines that the findings name (each with its line end); everything else
// byte for byte.
TIniText RemoveFindings(const TIniText& ini, const std::vector<TFinding>& findings);

// One entry of the optimizer's list: file, section, line number and what is wrong there.
std::string DescribeFinding(const char* fileName, const TIniText& ini, const TFinding& finding);
