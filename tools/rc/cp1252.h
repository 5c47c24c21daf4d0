// UTF-8 to Windows code page 1252, the code page that programs on the platform see.
#pragma once

#include "outcome.h"

#include <string>
#include <string_view>

namespace rc {

// The text in code page 1252; an error when the text is not valid UTF-8 or holds a character
// that code page 1252 cannot represent.
outcome::Result<std::string> Utf8ToCp1252(std::string_view utf8);

}  // namespace rc
