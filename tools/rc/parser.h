// Reads a resource script into a Script.
#pragma once

#include "outcome.h"
#include "script.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rc {

// Parses script text. `path` names it in diagnostics and is the folder that #include and
// ICON file names are relative to; it need not exist. The error of a script that does not
// compile names the file (path) and line where it is, and says what is wrong (message).
outcome::Result<Script> ParseScript(std::string_view text, const std::filesystem::path& path);

// Reads and parses the script file at `path`.
outcome::Result<Script> CompileScript(const std::filesystem::path& path);

// FILE:LINE: error: MESSAGE, as a compiler reports, so that editors and build logs link to it.
std::string FormatDiagnostic(const outcome::Error& error);

}  // namespace rc
