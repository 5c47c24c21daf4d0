// The help files that WINHELP.EXE shows: the text form described in README.md, read into a
// title and a list of topics, the first of them the contents topic.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct THelpTopic {
    std::string title;  // what the list of topics shows
    std::string text;   // the body as the viewer shows it: lines separated by CR LF
};

struct THelpFile {
    std::string title;               // the window's caption
    std::vector<THelpTopic> topics;  // never empty once read; topics[0] is the contents topic
};

// Limits of a help file, so that a damaged or foreign file is refused rather than shown.
constexpr std::size_t kLargestHelpFile = 0xFFFF;
constexpr std::size_t kMostHelpTopics = 200;
constexpr std::size_t kLongestHelpTitle = 79;

// Reads a help file's text as the text-mode stream gives it (lines end in a line feed; a CR
// before one is dropped as well). False, with the line number and the reason in *error, when
// the text is no help file that WinHelp can show; `help` is then left as it was.
bool ParseHelpFile(std::string_view text, THelpFile& help, std::string* error);
