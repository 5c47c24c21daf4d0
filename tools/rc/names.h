// The symbolic names that every script may use without including anything: the window,
// dialog and control styles and the standard dialog command ids, with the values of the
// platform's own styles.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rc {

std::optional<uint32_t> BuiltinName(std::string_view name);

}  // namespace rc
