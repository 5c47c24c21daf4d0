// Reads a resource script into a Script.
#pragma once

#include "script.h"

#include <filesystem>
#include <string_view>
#include <variant>

namespace rc {

// Parses script text. `path` names it in diagnostics and is the folder that #include and
// ICON file names are relative to; it need not exist. Throws CompileError.
Script ParseScript(std::string_view text, const std::filesystem::path& path);

// Reads and parses the script file at `path`.
std::variant<Script, Diagnostic> CompileScript(const std::filesystem::path& path);

}  // namespace rc
