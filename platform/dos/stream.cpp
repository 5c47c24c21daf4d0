// fopen, fclose, fflush, fileno and the stream table that owns the open streams.
#include "dos/stream.h"

#include "dos/fault_injection.h"
#include "dos/host_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

namespace dos {
namespace {

std::mutex g_mutex;
// Owns each open stream. Keyed by address, so fclose can tell an unknown or already closed pointer
// without reading through it.
std::map<const FILE*, std::unique_ptr<FILE>> g_streams;

struct ParsedMode {
    OpenMode open;
    bool canRead;
    bool canWrite;
    bool text;
};

// The first letter chooses the operation, and the rest may come in any order. "r+b" gives
// ReadWriteExisting, readable, writable and binary; a "t" changes nothing, since text is the
// default.
std::optional<ParsedMode> ParseMode(std::string_view mode)
{
    if (mode.empty())
        return std::nullopt;
    bool plus = false;
    bool binary = false;
    for (char c : mode.substr(1)) {
        if (c == '+')
            plus = true;
        else if (c == 'b')
            binary = true;
        else if (c != 't')
            return std::nullopt;
    }
    switch (mode.front()) {
        case 'r':
            return ParsedMode{plus ? OpenMode::ReadWriteExisting : OpenMode::ReadExisting, true,
                              plus, !binary};
        case 'w':
            return ParsedMode{plus ? OpenMode::ReadWriteCreateTruncate : OpenMode::CreateTruncate,
                              plus, true, !binary};
        case 'a':
            return ParsedMode{plus ? OpenMode::ReadAppend : OpenMode::Append, plus, true, !binary};
        default:
            return std::nullopt;
    }
}

}  // namespace

FILE* fopen(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    const auto parsed = ParseMode(mode);
    if (!parsed)
        return nullptr;
    auto opened = OpenDosFile(path, parsed->open);
    if (!opened)
        return nullptr;
    auto stream = std::make_unique<FILE>();
    stream->fd = std::move(opened->fd);
    stream->dosPath = std::move(opened->dosPath);
    stream->canRead = parsed->canRead;
    stream->canWrite = parsed->canWrite;
    stream->text = parsed->text;
    // Taken before the move below leaves the unique_ptr empty.
    FILE* handle = stream.get();
    std::lock_guard lock(g_mutex);
    g_streams.emplace(handle, std::move(stream));
    return handle;
}

int fclose(FILE* stream)
{
    // The stream leaves the table under the lock, but is flushed and closed after it, so slow host
    // writes do not hold up other streams. Being out of the table first, it cannot be found by a
    // handle number that the host has already given to another file.
    std::unique_ptr<FILE> owned;
    {
        std::lock_guard lock(g_mutex);
        const auto found = g_streams.find(stream);
        if (found == g_streams.end())
            return EOF;
        owned = std::move(found->second);
        g_streams.erase(found);
    }
    // An earlier failure also counts, since a failed Flush empties the buffer and the next one
    // succeeds.
    bool ok = owned->Flush() && !owned->failed;
    if (owned->fixedTime) {
        // After the flush, because writing would change the time again, and before Reset, because
        // futimens needs the open descriptor.
        const auto when = UnpackDosDateTime(owned->fixedTime->date, owned->fixedTime->time);
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        ok = ::futimens(owned->fd.Get(), times) == 0 && ok;
    }
    owned->fd.Reset();
    return ok ? 0 : EOF;
}

int fflush(FILE* stream)
{
    // Unlike the standard fflush, null does not flush all streams.
    if (!stream)
        return EOF;
    return stream->Flush() ? 0 : EOF;
}

int fileno(FILE* stream)
{
    return stream ? stream->fd.Get() : -1;
}

int feof(FILE* stream)
{
    return stream && stream->atEnd ? 1 : 0;
}

int ferror(FILE* stream)
{
    return stream && stream->failed ? 1 : 0;
}

FILE* StreamOfHandle(int handle)
{
    std::lock_guard lock(g_mutex);
    for (const auto& [key, stream] : g_streams) {
        if (stream->fd.Get() == handle)
            return stream.get();
    }
    return nullptr;
}

bool FILE::Flush()
{
    // Counted once for each non-empty flush, however many host writes it takes.
    if (!writeBuffer.empty())
        CountDiskOperation(FileOperation::Write, dosPath);
    std::size_t written = 0;
    while (written < writeBuffer.size()) {
        const auto result =
            ::write(fd.Get(), writeBuffer.data() + written, writeBuffer.size() - written);
        // The host may take only part, so the loop goes on from what was written. An interrupted
        // call is repeated; any other error, or zero bytes, gives up and drops the rest.
        if (result <= 0) {
            if (result < 0 && errno == EINTR)
                continue;
            writeBuffer.clear();
            failed = true;
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    writeBuffer.clear();
    return true;
}

void FILE::DropReadAhead()
{
    // The host position is past everything read ahead. With 100 bytes read, 40 taken and one put
    // back, it moves back 61.
    const auto unread = static_cast<off_t>(readEnd - readPosition) + (pushedBack ? 1 : 0);
    if (unread > 0)
        ::lseek(fd.Get(), -unread, SEEK_CUR);
    readPosition = 0;
    readEnd = 0;
    pushedBack.reset();
}

}  // namespace dos
