// LZOpenFile, LZCopy, LZClose.
#include "lzexpand.h"

#include "dos/fault_injection.h"
#include "dos/host_file.h"
#include "dos/service_hook.h"
#include "lz/lz_handles.h"
#include "lz/szdd.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// LZOpenFile, like Windows', looks for the compressed form of a file that is missing: the
// name with the last letter of its extension turned into an underscore (SETUP.EX_).
std::string CompressedName(const std::string& name)
{
    const auto slash = name.find_last_of("\\:");
    const auto dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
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
    case OF_WRITE: return dos::OpenMode::WriteExisting;
    case OF_READWRITE: return dos::OpenMode::ReadWriteExisting;
    default: return dos::OpenMode::ReadExisting;
    }
}

bool ReadAll(int fd, std::string* contents)
{
    char chunk[8192];
    for (;;) {
        const auto count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        contents->append(chunk, static_cast<std::size_t>(count));
    }
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

LONG ExpandError(lz::ExpandResult result)
{
    switch (result) {
    case lz::ExpandResult::UnknownMethod: return LZERROR_UNKNOWNALG;
    case lz::ExpandResult::OutOfMemory: return LZERROR_GLOBALLOC;
    default: return LZERROR_READ;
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
    return lz::AddHandle({std::move(opened->fd), std::move(opened->dosPath), mode != dos::OpenMode::ReadExisting});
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

    std::string contents;
    struct stat sourceInfo {};
    if (!ReadAll(source->fd, &contents) || ::fstat(source->fd, &sourceInfo) != 0)
        return LZERROR_READ;
    if (lz::IsCompressed(contents)) {
        std::string expanded;
        // Nothing reaches the destination unless the whole expansion checked out.
        if (const auto result = lz::Expand(contents, &expanded); result != lz::ExpandResult::Expanded)
            return ExpandError(result);
        contents = std::move(expanded);
    }

    dos::CountDiskOperation(dos::FileOperation::Copy, destination->dosPath);
    const off_t start = ::lseek(destination->fd, 0, SEEK_CUR);
    if (dos::ShouldFail(dos::FileOperation::Write, destination->dosPath) || !WriteAll(destination->fd, contents)) {
        // What did get written is no copy: take it away again.
        if (start >= 0 && ::ftruncate(destination->fd, start) == 0)
            ::lseek(destination->fd, start, SEEK_SET);
        return LZERROR_WRITE;
    }
    const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    ::futimens(destination->fd, times);
    return static_cast<LONG>(contents.size());
}

void LZClose(int hFile) { lz::RemoveHandle(hFile); }
