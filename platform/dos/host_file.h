// Opening a DOS path as a host file descriptor, for the streams and for the rest of the
// platform (LZ): the path resolved on the machine, DOS's read-only rule applied, and the
// fault-injection seam consulted (OpenRead for reading, OpenWrite for any other access).
#pragma once

#include "dos/dos_error.h"
#include "dos/unique_fd.h"

#include <filesystem>
#include <optional>
#include <string>

namespace dos {

enum class OpenMode {
    ReadExisting,             // "r", OF_READ
    ReadWriteExisting,        // "r+", OF_READWRITE
    WriteExisting,            // OF_WRITE
    CreateTruncate,           // "w", OF_CREATE
    ReadWriteCreateTruncate,  // "w+"
    Append,                   // "a"
    ReadAppend,               // "a+"
};

struct OpenedFile {
    UniqueFd fd;
    std::string dosPath;  // full DOS form: "C:\VARNOCK\VARNOCK.INI"
    std::filesystem::path hostPath;
};

std::optional<OpenedFile> OpenDosFile(const std::string& dosPath, OpenMode mode,
                                      DosError* error = nullptr);

// True when the DOS attributes of the host entry forbid writing or removing it.
bool IsReadOnly(const std::filesystem::path& hostPath);

}  // namespace dos
