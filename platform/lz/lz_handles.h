// The table of files opened by LZOpenFile, by handle (the file's DOS handle, as for a file
// that is not compressed on Windows), freed by LZClose.
#pragma once

#include "dos/unique_fd.h"

#include <optional>
#include <string>

namespace lz {

struct LzFile {
    dos::UniqueFd fd;
    std::string dosPath;  // full DOS form
    bool canWrite = false;
};

// The file's handle from now on; negative when it cannot be given one.
int AddHandle(LzFile file);
// What LZCopy needs of an open handle; the descriptor stays the table's.
struct LzFileView {
    int fd;
    std::string dosPath;
    bool canWrite;
};
std::optional<LzFileView> LookUpHandle(int handle);
bool RemoveHandle(int handle);
std::size_t OpenHandleCount();

}  // namespace lz
