// LZOpenFile, LZCopy, LZClose.
#include "lzexpand.h"

#include "dos/fault_injection.h"
#include "dos/host_file.h"
#include "dos/service_hook.h"
#include "lz/lz_handles.h"
#include "lz/szdd.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

namespace {

// LZOpenFile, like Windows', looks for the compressed form of a file that is missing: the
// name with the last letter of its extension turned into an underscore (SETUP.EX_).
std::string CompressedName(const std::string& name)
{
    const auto slash = name.find_last_of("\\:");
    const auto dot = name.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!hasExtension)
        return name + "._";
    if (name.size() - dot - 1 >= 3)
        return name.substr(0, name.size() - 1) + "_";
    return name + "_";
}

void FillOpenRecord(OFSTRUCT* record, const std::string& fullPath, dos::DosError error)
{
    if (!record)
        return;
    std::memset(record, 0, sizeof *record);
    record->cBytes = static_cast<BYTE>(sizeof *record);
    record->nErrCode = static_cast<WORD>(error);
    if (!fullPath.empty()) {
        // A: and B: are the floppy drives.
        record->fFixedDisk = fullPath[0] >= 'C' ? 1 : 0;
        std::strncpy(record->szPathName, fullPath.c_str(), sizeof record->szPathName - 1);
    }
}

dos::OpenMode ModeOf(WORD style)
{
    const bool readWrite = (style & 0x0003) == OF_READWRITE;
    if (style & OF_CREATE)
        return readWrite ? dos::OpenMode::ReadWriteCreateTruncate : dos::OpenMode::CreateTruncate;
    switch (style & 0x0003) {
        case OF_WRITE:
            return dos::OpenMode::WriteExisting;
        case OF_READWRITE:
            return dos::OpenMode::ReadWriteExisting;
        default:
            return dos::OpenMode::ReadExisting;
    }
}

// A copy goes through this much memory at a time, whatever the size of the file.
constexpr std::size_t kCopyBuffer = 256 * 1024;

bool WriteAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const auto written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies `count` bytes of the source from `from` to the destination's position.
bool CopyRange(int source, int destination, off_t from, off_t count, char* buffer, std::size_t room)
{
    while (count > 0) {
        const auto want =
            static_cast<std::size_t>(std::min<off_t>(count, static_cast<off_t>(room)));
        const auto got = ::pread(source, buffer, want, from);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;  // the file got shorter meanwhile: what there is, is copied
        if (!WriteAll(destination, buffer, static_cast<std::size_t>(got)))
            return false;
        from += got;
        count -= got;
    }
    return true;
}

// Moves the destination's position over a hole of the source: bytes the destination already
// has there are overwritten with zeros, beyond its end the hole stays a hole.
bool SkipHole(int destination, off_t length, char* buffer, std::size_t room)
{
    struct stat info {};
    const off_t at = ::lseek(destination, 0, SEEK_CUR);
    if (at < 0 || ::fstat(destination, &info) != 0)
        return false;
    const off_t overlap = std::clamp<off_t>(info.st_size - at, 0, length);
    if (overlap > 0)
        std::fill(buffer, buffer + room, '\0');
    for (off_t left = overlap; left > 0;) {
        const auto chunk =
            static_cast<std::size_t>(std::min<off_t>(left, static_cast<off_t>(room)));
        if (!WriteAll(destination, buffer, chunk))
            return false;
        left -= static_cast<off_t>(chunk);
    }
    return ::lseek(destination, length - overlap, SEEK_CUR) >= 0;
}

// A plain copy through a bounded buffer, the source's holes kept as holes: a sparse file of
// many gigabytes costs neither the memory nor the disk that its size says. The byte count.
std::optional<std::uint64_t> CopyPlain(int source, int destination, off_t size)
{
    // A small file needs no more room than its size.
    const auto room =
        static_cast<std::size_t>(std::clamp<off_t>(size, 1, static_cast<off_t>(kCopyBuffer)));
    const auto buffer = std::make_unique_for_overwrite<char[]>(room);
    off_t at = 0;
    while (at < size) {
        off_t data = ::lseek(source, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            data = size;  // only a hole is left
        else if (data < 0)
            data = at;  // the file system tells no holes: every byte is data
        data = std::min(data, size);
        if (data > at && !SkipHole(destination, data - at, buffer.get(), room))
            return std::nullopt;
        if (data >= size)
            break;
        off_t hole = ::lseek(source, data, SEEK_HOLE);
        if (hole < 0 || hole > size)
            hole = size;
        if (!CopyRange(source, destination, data, hole - data, buffer.get(), room))
            return std::nullopt;
        at = hole;
    }
    // A hole at the end is made by the length alone.
    const off_t end = ::lseek(destination, 0, SEEK_CUR);
    struct stat info {};
    if (end < 0 || ::fstat(destination, &info) != 0 ||
        (info.st_size < end && ::ftruncate(destination, end) != 0))
        return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

LONG ExpandError(lz::ExpandResult result)
{
    switch (result) {
        case lz::ExpandResult::UnknownMethod:
            return LZERROR_UNKNOWNALG;
        case lz::ExpandResult::OutOfMemory:
            return LZERROR_GLOBALLOC;
        case lz::ExpandResult::WriteFailed:
            return LZERROR_WRITE;
        default:
            return LZERROR_READ;
    }
}

}  // namespace

int LZOpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuf, WORD wStyle)
{
    if (!lpFileName) {
        FillOpenRecord(lpReOpenBuf, {}, dos::DosError::FileNotFound);
        return LZERROR_BADINHANDLE;
    }
    const auto mode = ModeOf(wStyle);
    dos::DosError error = dos::DosError::None;
    auto opened = dos::OpenDosFile(lpFileName, mode, &error);
    if (!opened && mode == dos::OpenMode::ReadExisting && error == dos::DosError::FileNotFound) {
        dos::DosError compressedError = dos::DosError::None;
        opened = dos::OpenDosFile(CompressedName(lpFileName), mode, &compressedError);
    }
    if (!opened) {
        FillOpenRecord(lpReOpenBuf, dos::FullDosPath(lpFileName).value_or(""), error);
        return mode == dos::OpenMode::ReadExisting ? LZERROR_BADINHANDLE : LZERROR_BADOUTHANDLE;
    }
    FillOpenRecord(lpReOpenBuf, opened->dosPath, dos::DosError::None);
    return lz::AddHandle(
        {std::move(opened->fd), std::move(opened->dosPath), mode != dos::OpenMode::ReadExisting});
}

LONG LZCopy(int hfSource, int hfDest)
{
    dos::NoteServiceCall();
    const auto source = lz::LookUpHandle(hfSource);
    if (!source)
        return LZERROR_BADINHANDLE;
    const auto destination = lz::LookUpHandle(hfDest);
    if (!destination || !destination->canWrite)
        return LZERROR_BADOUTHANDLE;
    if (dos::ShouldFail(dos::FileOperation::Copy, source->dosPath))
        return LZERROR_READ;
    if (dos::ShouldFail(dos::FileOperation::Copy, destination->dosPath))
        return LZERROR_WRITE;

    struct stat sourceInfo {};
    if (::fstat(source->fd, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
        return LZERROR_READ;

    dos::CountDiskOperation(dos::FileOperation::Copy, destination->dosPath);
    const off_t start = ::lseek(destination->fd, 0, SEEK_CUR);
    // What did get written of a copy that failed is no copy: it is taken away again.
    auto undo = [&](LONG error) {
        if (start >= 0 && ::ftruncate(destination->fd, start) == 0)
            ::lseek(destination->fd, start, SEEK_SET);
        return error;
    };
    if (dos::ShouldFail(dos::FileOperation::Write, destination->dosPath))
        return undo(LZERROR_WRITE);
    std::uint64_t copied = 0;
    const auto expanded = lz::ExpandFile(source->fd, destination->fd, &copied);
    if (expanded == lz::ExpandResult::NotCompressed) {
        const auto plain = CopyPlain(source->fd, destination->fd, sourceInfo.st_size);
        if (!plain)
            return undo(LZERROR_WRITE);
        copied = *plain;
    } else if (expanded != lz::ExpandResult::Expanded) {
        return undo(ExpandError(expanded));
    }
    const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    ::futimens(destination->fd, times);
    // The count is a LONG: a copy larger than it can tell is still a copy, not an error.
    return static_cast<LONG>(std::min<std::uint64_t>(copied, std::numeric_limits<LONG>::max()));
}

void LZClose(int hFile)
{
    lz::RemoveHandle(hFile);
}
