// Writes a Script as C++ source: the data of module_resources.h and the exported
// ModuleResources() that returns it.
#pragma once

#include "script.h"

#include <string>
#include <string_view>

namespace rc {

// `scriptName` goes into the header comment only.
std::string WriteResourceSource(const Script& script, std::string_view scriptName);

}  // namespace rc
