/*
 * Expands an SZDD file by checking its header first, then letting libmspack pull compressed bytes
 * and push expanded ones through callbacks over two file descriptors. ExpandFile keeps the
 * callback table and the state in one object on its stack. Each handle that libmspack opens points
 * back to that object, so the callbacks find the descriptors and the running byte count there. The
 * result is decided after decompression from the write failure flag, libmspack's status and the
 * byte count. Both descriptors stay the caller's and are left open.
 */
#include "lz/szdd.h"

#include <mspack.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace lz {
namespace {

constexpr std::string_view kSignature("SZDD\x88\xF0\x27\x33", 8);
// The signature takes bytes 0 to 7, the method byte is at 8 and the expanded length is at 10 to
// 13.
constexpr std::size_t kHeaderSize = 14;

// libmspack reads and writes through an mspack_system; this one works on two open files: the
// name "in" is the compressed file (read from its start), "out" the expanded one, written at
// its position. Only libmspack's own small buffers and window are ever in memory.
struct FileSystem {
    mspack_system base;  // first, so that libmspack's pointer is ours
    int input;
    int output;
    std::uint64_t written = 0;
    bool writeFailed = false;
};

FileSystem* Owner(mspack_system* self)
{
    return reinterpret_cast<FileSystem*>(self);
}

// mspack_file is opaque to libmspack; the handles it gets back are these.
struct FileHandle {
    FileSystem* system;
    bool isInput;
};

FileHandle* Handle(mspack_file* file)
{
    return reinterpret_cast<FileHandle*>(file);
}

mspack_file* Open(mspack_system* self, const char* name, int mode)
{
    const bool isInput = std::strcmp(name, "in") == 0;
    if (isInput != (mode == MSPACK_SYS_OPEN_READ))
        return nullptr;
    // The caller may have left the descriptor anywhere, and the header check does not move it, so
    // the rewind happens here. A source that cannot seek fails to open.
    if (isInput && ::lseek(Owner(self)->input, 0, SEEK_SET) != 0)
        return nullptr;
    // An exception must not pass through libmspack's C code, so a failed allocation becomes a null
    // handle, which means a failed open.
    auto* handle = new (std::nothrow) FileHandle{Owner(self), isInput};
    return reinterpret_cast<mspack_file*>(handle);
}

void Close(mspack_file* file)
{
    delete Handle(file);
}

int Read(mspack_file* file, void* buffer, int bytes)
{
    auto* handle = Handle(file);
    if (!handle->isInput || bytes < 0)
        return -1;
    for (;;) {
        const auto count = ::read(handle->system->input, buffer, static_cast<std::size_t>(bytes));
        // A signal that arrives before any data is no error. End of file (0) and real errors (-1)
        // are passed on as they are.
        if (count < 0 && errno == EINTR)
            continue;
        return static_cast<int>(count);
    }
}

int Write(mspack_file* file, void* buffer, int bytes)
{
    auto* handle = Handle(file);
    if (handle->isInput || bytes < 0)
        return -1;
    const auto* from = static_cast<const char*>(buffer);
    auto rest = static_cast<std::size_t>(bytes);
    while (rest > 0) {
        // write may take less than it was given: of 4096 bytes with 1000 taken, the next round
        // offers the other 3096.
        const auto count = ::write(handle->system->output, from, rest);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            handle->system->writeFailed = true;
            return -1;
        }
        from += count;
        rest -= static_cast<std::size_t>(count);
    }
    handle->system->written += static_cast<std::uint64_t>(bytes);
    return bytes;
}

int Seek(mspack_file* file, off_t offset, int mode)
{
    auto* handle = Handle(file);
    if (!handle->isInput)
        return -1;
    const int whence = mode == MSPACK_SYS_SEEK_CUR   ? SEEK_CUR
                       : mode == MSPACK_SYS_SEEK_END ? SEEK_END
                                                     : SEEK_SET;
    return ::lseek(handle->system->input, offset, whence) < 0 ? -1 : 0;
}

off_t Tell(mspack_file* file)
{
    auto* handle = Handle(file);
    // The output position counts from 0 at the first byte written here, wherever `destination`
    // stood before.
    return handle->isInput ? ::lseek(handle->system->input, 0, SEEK_CUR)
                           : static_cast<off_t>(handle->system->written);
}

void Message(mspack_file*, const char*, ...) {}

void* Alloc(mspack_system*, size_t bytes)
{
    return std::malloc(bytes);
}

void Free(void* pointer)
{
    std::free(pointer);
}

void Copy(void* source, void* destination, size_t bytes)
{
    // libmspack passes the source first, memmove wants the destination first.
    std::memmove(destination, source, bytes);
}

struct DecompressorDeleter {
    void operator()(msszdd_decompressor* decompressor) const
    {
        mspack_destroy_szdd_decompressor(decompressor);
    }
};

std::uint32_t HeaderLength(std::string_view header)
{
    std::uint32_t length = 0;
    // The length is little-endian, so the loop starts at the highest byte: 00 10 00 00 gives 0, 0,
    // 0x10 and then 0x1000, which is 4096. The header must have all 14 bytes.
    for (int i = 3; i >= 0; --i)
        length =
            (length << 8) | static_cast<unsigned char>(header[10 + static_cast<std::size_t>(i)]);
    return length;
}

// The first bytes of the file, up to the header's length.
std::string ReadHeader(int fd)
{
    char header[kHeaderSize];
    std::size_t have = 0;
    while (have < kHeaderSize) {
        // pread leaves the file position alone. Short reads add up, and end of file or an error
        // ends the loop with a string shorter than the header.
        const auto count = ::pread(fd, header + have, kHeaderSize - have, static_cast<off_t>(have));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        have += static_cast<std::size_t>(count);
    }
    return std::string(header, have);
}

}  // namespace

bool IsCompressed(std::string_view header)
{
    return header.substr(0, kSignature.size()) == kSignature;
}

ExpandResult ExpandFile(int source, int destination, std::uint64_t* written)
{
    *written = 0;
    const auto header = ReadHeader(source);
    // The order decides what a short file is: 5 bytes cannot hold the signature and are
    // NotCompressed, while 10 bytes that begin with it are Damaged.
    if (!IsCompressed(header))
        return ExpandResult::NotCompressed;
    if (header.size() < kHeaderSize)
        return ExpandResult::Damaged;
    if (header[8] != 'A')
        return ExpandResult::UnknownMethod;

    // The callbacks must stand in the order of mspack_system's members. The object is declared
    // before the decompressor, so it is destroyed after it and the pointer stays valid throughout.
    FileSystem system{{Open, Close, Read, Write, Seek, Tell, Message, Alloc, Free, Copy, nullptr},
                      source,
                      destination};
    std::unique_ptr<msszdd_decompressor, DecompressorDeleter> decompressor(
        mspack_create_szdd_decompressor(&system.base));
    if (!decompressor)
        return ExpandResult::OutOfMemory;
    const int status = decompressor->decompress(decompressor.get(), "in", "out");
    *written = system.written;
    // This comes before the status, because a failed write also makes libmspack fail and would
    // otherwise be reported as Damaged.
    if (system.writeFailed)
        return ExpandResult::WriteFailed;
    if (status == MSPACK_ERR_NOMEMORY)
        return ExpandResult::OutOfMemory;
    if (status != MSPACK_ERR_OK || system.written != HeaderLength(header))
        return ExpandResult::Damaged;
    return ExpandResult::Expanded;
}

}  // namespace lz
