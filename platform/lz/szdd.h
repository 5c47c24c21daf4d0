// Expansion of files in the SZDD format that COMPRESS writes, through libmspack, streamed from
// one open file to another in bounded memory.
#pragma once

#include <cstdint>
#include <string_view>

namespace lz {

enum class ExpandResult {
    Expanded,
    NotCompressed,
    Damaged,
    UnknownMethod,
    OutOfMemory,
    WriteFailed
};

// Whether a file's first bytes (the header's 14 will do) are those of a compressed file.
bool IsCompressed(std::string_view header);

// Expands the compressed file open as `source`, from its start, into `destination` at its
// current position; *written counts the bytes written. A file whose data ends before it has
// given the length that its header promises is Damaged: libmspack alone reports success for it.
ExpandResult ExpandFile(int source, int destination, std::uint64_t* written);

}  // namespace lz
