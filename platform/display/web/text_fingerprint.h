// A short name for a text, by which the page tells a window that changed from one that did
// not without comparing all it holds.
#pragma once

#include <string>
#include <string_view>

namespace session {

// The same text always gets the same name: 16 hex digits (64 bits).
std::string TextFingerprint(std::string_view text);

}  // namespace session
