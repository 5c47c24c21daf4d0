// The command line of `win`.
#pragma once

#include "outcome.h"

#include <optional>
#include <string>
#include <vector>

namespace session {

enum class DisplayKind { Headless, Web };

struct Options {
    std::optional<std::string> machine;
    std::optional<DisplayKind> display;
    std::optional<std::string> script;  // a file, or "-" for standard input
    bool noShell = false;
    std::optional<int> port;  // the web display's port; a free one when absent
    bool newToken = false;    // the web display's token made anew, not the machine's kept one
    bool help = false;
    std::vector<std::string> drives;     // --drive L=FOLDER or L=image:FILE[@N], for this session
    std::optional<std::string> windows;  // --windows C:\WIN31
    std::string program;                 // PROGRAM [ARGS] as one command line
};

outcome::Result<Options> ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace session
