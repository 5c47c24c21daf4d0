// The current drive and directory of the calling task, and the full form of a path.
#include "dos/dos_api.h"
#include "dos/dos_path.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dos {
namespace {

// Copies text into a caller's buffer the way the run-time library does: a null buffer gets
// one allocated with malloc (the caller frees it), a buffer too small gives null.
char* CopyOut(char* buffer, std::size_t size, const std::string& text)
{
    if (!buffer) {
        const std::size_t length = std::max(size, text.size() + 1);
        buffer = static_cast<char*>(std::malloc(length));
        if (!buffer)
            return nullptr;
        size = length;
    }
    if (text.size() + 1 > size)
        return nullptr;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

}  // namespace

int chdir(const char* path)
{
    if (!path)
        return -1;
    DosPath parsed;
    const auto host = ResolveExisting(path, &parsed, nullptr);
    struct stat info {};
    if (!host || ::stat(host->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return -1;
    // As on DOS, "CD D:\X" changes the current directory of D: but not the current drive.
    std::string directory;
    for (const auto& component : parsed.components)
        directory += "\\" + component;
    CurrentTaskContext().currentDirectory[static_cast<std::size_t>(parsed.drive)] =
        std::move(directory);
    return 0;
}

char* getcwd(char* buffer, int size)
{
    if (size < 0)
        return nullptr;
    const auto& context = CurrentTaskContext();
    const int drive = context.currentDrive;
    if (drive < 1 || drive > 26)
        return nullptr;
    std::string text{static_cast<char>('A' + drive - 1), ':'};
    const auto& directory = context.currentDirectory[static_cast<std::size_t>(drive - 1)];
    text += directory.empty() ? "\\" : directory;
    return CopyOut(buffer, static_cast<std::size_t>(size), text);
}

void _dos_setdrive(unsigned drive, unsigned* count)
{
    const Machine* machine = CurrentMachine();
    if (machine && drive >= 1 && drive <= 26 &&
        machine->IsMapped(static_cast<char>('A' + drive - 1)))
        CurrentTaskContext().currentDrive = static_cast<int>(drive);
    if (count)
        *count = machine ? static_cast<unsigned>(machine->MappedDriveCount()) : 0;
}

void _dos_getdrive(unsigned* drive)
{
    if (drive)
        *drive = static_cast<unsigned>(CurrentTaskContext().currentDrive);
}

char* _fullpath(char* buffer, const char* path, std::size_t size)
{
    if (!path)
        return nullptr;
    const auto full = FullDosPath(path);
    if (!full)
        return nullptr;
    return CopyOut(buffer, buffer ? size : std::max<std::size_t>(size, kMaxFullPath + 1), *full);
}

}  // namespace dos
