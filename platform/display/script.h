// The headless script: one command a line.
#pragma once

#include "outcome.h"

#include <optional>
#include <string>
#include <vector>

namespace plat {

enum class ScriptVerb {
    Run,
    Click,
    Type,
    Select,
    DoubleClick,
    Key,
    Close,
    Menu,
    Text,
    List,
    Windows,
    Wait,
    Minimize,
    Maximize,
    Restore,
    Move,
    Size,
    Scroll,
    Activate
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Wait;
    std::string echo;  // the command as written, for the transcript's "> " line
    int id = 0;
    std::string text;     // ANSI: the command line, the typed text, the entry or a caption
    int entryNumber = 0;  // #N (from 1) instead of an entry's text
    std::string key;      // ENTER, ESCAPE, TAB, SHIFT+TAB
    std::vector<std::string> menuPath;  // ANSI: the items' texts, from the menu bar down
    int x = 0, y = 0;                   // move X Y, size W H, scroll ... thumb N (in x)
    std::string word;                   // scroll: vert or horz
    int code = 0;                       // scroll: the SB_ code
    bool scrollsControl = false;        // scroll ID ...: control `id`, not the window's own bar
};

// The command of a script line; none for a blank or comment line, an error for a malformed one.
outcome::Result<std::optional<ScriptCommand>> ParseScriptLine(const std::string& line);

}  // namespace plat
