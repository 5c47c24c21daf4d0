#include "backup_set.h"

#include "dos.h"
#include "globals.h"
#include "lzexpand.h"
#include "windows.h"

#include <cstring>

int CopyFileLZ(const char* source, const char* destination)
{
    OFSTRUCT sourceRecord, destinationRecord;
    int sourceFile = LZOpenFile(source, &sourceRecord, OF_READ);
    if (sourceFile < 0)
        return 1;
    int destinationFile = LZOpenFile(destination, &destinationRecord, OF_CREATE);
    if (destinationFile < 0) {
        LZClose(sourceFile);
        return 1;
    }
    LONG copied = LZCopy(sourceFile, destinationFile);
    // Every copy is about to replace a file, so it must be on the disk before it takes its name.
    if (copied >= 0 && dos::_commit(destinationFile) != 0)
        copied = -1;
    LZClose(sourceFile);
    LZClose(destinationFile);
    if (copied < 0) {
        // The destination was created (or emptied) above: what is left of it is no copy.
        dos::remove(destination);
        return 1;
    }
    return 0;
}

void ShowFileError(const char* caption)
{
    MessageBox(nullptr,
               "There was a file error. \n Either the source file could not \n be found or there "
               "was a problem \n "
               "creating the destination file.",
               caption, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

int WriteDirectoryListing(const char* pattern, const char* listingPath)
{
    dos::FILE* listing = dos::fopen(listingPath, "wt");
    if (!listing)
        return 1;
    bool written = true;
    dos::find_t entry;
    char line[kListingLineSize];
    for (unsigned found = dos::_dos_findfirst(pattern, dos::_A_SUBDIR, &entry);
         found == 0 && written; found = dos::_dos_findnext(&entry)) {
        BuildListingLine(entry, line);
        written = dos::fputs(line, listing) >= 0;
    }
    written = written && dos::fflush(listing) == 0 && dos::_commit(dos::fileno(listing)) == 0;
    if (dos::fclose(listing) == 0 && written)
        return 0;
    dos::remove(listingPath);
    return 1;
}

void BuildListingLine(const dos::find_t& entry, char* line)
{
    std::strcpy(line, entry.name);
    // Only a plain directory is marked: one that also carries the archive, hidden, system or
    // read-only bit is listed like a file.
    if (static_cast<unsigned char>(entry.attrib) == dos::_A_SUBDIR)
        std::strcat(line, "  (DIR)");
    std::strcat(line, "\n");
}

void ShowBackupPathError()
{
    MessageBeep(MB_ICONASTERISK);
    MessageBox(nullptr,
               "Backup Path Incorrect\n \n Ensure you have entered the appropriate path in the "
               "directory edit box.",
               "Path error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

void ShowPathTooLong()
{
    MessageBeep(MB_ICONASTERISK);
    MessageBox(nullptr,
               "Backup Path Too Long\n \n The names of Varnock's files do not fit after the path "
               "in the directory edit "
               "box. Choose a directory with a shorter path.",
               "Path error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

bool CanBeReplaced(const char* path)
{
    unsigned attrib;
    // Only a name that nothing has is free: a link that leads off the drive is not.
    if (const unsigned error = dos::_dos_getfileattr(path, &attrib); error != 0)
        return error == 2;
    return (attrib & (dos::_A_SUBDIR | dos::_A_RDONLY)) == 0;
}
