// The buffered stream behind dos::FILE, shared by the stream calls and the file-time calls.
#pragma once

#include "dos/dos_api.h"
#include "dos/dos_time.h"
#include "dos/unique_fd.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// How many host bytes a read takes at a time: large enough that reading a configuration file
// of many megabytes costs few host reads.
inline constexpr std::size_t kReadAhead = 128 * 1024;

struct FILE {
    UniqueFd fd;
    std::string dosPath;
    bool canRead = false;
    bool canWrite = false;
    bool text = true;

    // Host bytes read ahead (readBuffer[readPosition, readEnd) not yet taken), and bytes
    // written and not yet on the host.
    std::unique_ptr<char[]> readBuffer;
    std::size_t readPosition = 0;
    std::size_t readEnd = 0;
    std::string writeBuffer;
    std::optional<int> pushedBack;

    bool atEnd = false;
    bool failed = false;
    // Set by _dos_setftime; written again when the stream closes, since the bytes still
    // buffered would otherwise give the file the time of the close.
    std::optional<DosDateTime> fixedTime;

    // Host writes of what is buffered; false (and failed set) when the host refuses.
    bool Flush();
    // Gives back to the host position the bytes read ahead, before writing in place.
    void DropReadAhead();
    // One character as the program sees it (text mode: CR dropped, Ctrl-Z ends the file).
    int GetChar();
    // The program's bytes, text mode turning "\n" into CR LF. False when the stream cannot
    // write, or the fault seam fails this write.
    bool Put(std::string_view bytes);

private:
    int GetRawByte();
    bool Refill();
};

// The open stream whose host handle fileno gave, or null.
FILE* StreamOfHandle(int handle);

}  // namespace dos
