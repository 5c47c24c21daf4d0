// A person's input from the page, handed to the session the one way input reaches programs
// (plat::input), after checking that it names a window that can take it.
#pragma once

#include "outcome.h"

#include <nlohmann/json.hpp>
#include <string>

namespace session {

// With the session lock held, while the session is idle. The input is an object such as
//   {"action": "click", "window": 42}
//   {"action": "type", "window": 44, "text": "C:\\BACKUP"}
//   {"action": "type", "window": 48, "text": "new\nlines", "first": 1200, "count": 150, "revision":
//   7}
//       (a long text shown a part at a time: the new text of lines [first, first + count))
//   {"action": "menu", "window": 40, "item": 101}     (a command of the window's menu bar)
//   {"action": "select", "window": 46, "index": 3, "double": true}
//   {"action": "key", "window": 40, "key": "shift+tab"}     (enter, escape, tab, shift+tab, space)
//   {"action": "close", "window": 40}   {"action": "activate", "window": 40}
//   {"action": "scroll", "window": 44, "bar": "vert", "code": 4, "position": 120, "count": 1}
//   {"action": "wheel", "window": 44, "lines": 3}          (the wheel over an edit or a list)
//   {"action": "view", "window": 44, "line": 12, "column": 0}  (the page scrolled the field)
// Whether the window took the input (false: gone, disabled, no such control); an error when the
// request itself is wrong (no such action, missing fields).
outcome::Result<bool> ApplyInput(const nlohmann::json& input);

// UTF-8 to the programs' code page; a character that code page 1252 lacks becomes "?", as
// Windows turns it when text crosses from Unicode.
std::string TypedTextToAnsi(const std::string& utf8);

}  // namespace session
