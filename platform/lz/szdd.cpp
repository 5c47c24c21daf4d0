#include "lz/szdd.h"

#include <mspack.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace lz {
namespace {

constexpr std::string_view kSignature("SZDD\x88\xF0\x27\x33", 8);
constexpr std::size_t kHeaderSize = 14;

// libmspack reads and writes through an mspack_system; this one works on memory: the
// name "in" is the compressed contents, "out" the expanded text.
struct MemorySystem {
    mspack_system base;  // first, so that libmspack's pointer is ours
    std::string_view input;
    std::string* output;
};

MemorySystem* Owner(mspack_system* self) { return reinterpret_cast<MemorySystem*>(self); }

// mspack_file is opaque to libmspack; the handles it gets back are these.
struct MemoryHandle {
    MemorySystem* system;
    bool isInput;
    std::size_t position = 0;
};

MemoryHandle* Handle(mspack_file* file) { return reinterpret_cast<MemoryHandle*>(file); }

mspack_file* Open(mspack_system* self, const char* name, int mode)
{
    const bool isInput = std::strcmp(name, "in") == 0;
    if (isInput != (mode == MSPACK_SYS_OPEN_READ))
        return nullptr;
    auto* handle = new (std::nothrow) MemoryHandle{Owner(self), isInput};
    return reinterpret_cast<mspack_file*>(handle);
}

void Close(mspack_file* file) { delete Handle(file); }

int Read(mspack_file* file, void* buffer, int bytes)
{
    auto* handle = Handle(file);
    if (!handle->isInput || bytes < 0)
        return -1;
    const auto input = handle->system->input;
    const std::size_t available = input.size() - std::min(handle->position, input.size());
    const std::size_t count = std::min(available, static_cast<std::size_t>(bytes));
    std::memcpy(buffer, input.data() + handle->position, count);
    handle->position += count;
    return static_cast<int>(count);
}

int Write(mspack_file* file, void* buffer, int bytes)
{
    auto* handle = Handle(file);
    if (handle->isInput || bytes < 0)
        return -1;
    handle->system->output->append(static_cast<const char*>(buffer), static_cast<std::size_t>(bytes));
    return bytes;
}

int Seek(mspack_file* file, off_t offset, int mode)
{
    auto* handle = Handle(file);
    const auto size = static_cast<off_t>(handle->isInput ? handle->system->input.size() : handle->system->output->size());
    off_t base = 0;
    if (mode == MSPACK_SYS_SEEK_CUR)
        base = static_cast<off_t>(handle->position);
    else if (mode == MSPACK_SYS_SEEK_END)
        base = size;
    const off_t target = base + offset;
    if (target < 0 || target > size)
        return -1;
    handle->position = static_cast<std::size_t>(target);
    return 0;
}

off_t Tell(mspack_file* file) { return static_cast<off_t>(Handle(file)->position); }

void Message(mspack_file*, const char*, ...) {}

void* Alloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }

void Free(void* pointer) { std::free(pointer); }

void Copy(void* source, void* destination, size_t bytes) { std::memmove(destination, source, bytes); }

struct DecompressorDeleter {
    void operator()(msszdd_decompressor* decompressor) const { mspack_destroy_szdd_decompressor(decompressor); }
};

std::uint32_t HeaderLength(std::string_view contents)
{
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | static_cast<unsigned char>(contents[10 + static_cast<std::size_t>(i)]);
    return length;
}

}  // namespace

bool IsCompressed(std::string_view contents) { return contents.substr(0, kSignature.size()) == kSignature; }

ExpandResult Expand(std::string_view contents, std::string* expanded)
{
    if (!IsCompressed(contents))
        return ExpandResult::NotCompressed;
    if (contents.size() < kHeaderSize)
        return ExpandResult::Damaged;
    if (contents[8] != 'A')
        return ExpandResult::UnknownMethod;

    expanded->clear();
    MemorySystem system{{Open, Close, Read, Write, Seek, Tell, Message, Alloc, Free, Copy, nullptr}, contents, expanded};
    std::unique_ptr<msszdd_decompressor, DecompressorDeleter> decompressor(
        mspack_create_szdd_decompressor(&system.base));
    if (!decompressor)
        return ExpandResult::OutOfMemory;
    const int status = decompressor->decompress(decompressor.get(), "in", "out");
    if (status == MSPACK_ERR_NOMEMORY)
        return ExpandResult::OutOfMemory;
    if (status != MSPACK_ERR_OK || expanded->size() != HeaderLength(contents)) {
        expanded->clear();
        return ExpandResult::Damaged;
    }
    return ExpandResult::Expanded;
}

}  // namespace lz
