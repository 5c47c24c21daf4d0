// Expansion of files in the SZDD format that COMPRESS writes, through libmspack.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lz {

enum class ExpandResult { Expanded, NotCompressed, Damaged, UnknownMethod, OutOfMemory };

bool IsCompressed(std::string_view contents);

// Expands contents into *expanded. A file whose data ends before it has given the length
// that its header promises is Damaged: libmspack alone reports success for it.
ExpandResult Expand(std::string_view contents, std::string* expanded);

}  // namespace lz
