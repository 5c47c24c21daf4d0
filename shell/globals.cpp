/*
 * Defines the path buffers and the drive count that other code shares, with two helpers that edit
 * C strings in place.
 */
#include "globals.h"

#include <cstring>

char BackupDirectory[kPathBufferSize];
char WindowsDirectory[kPathBufferSize];
int16_t DriveCount;

void CutAtBackslashDot(char* path) {
    // Cuts at the first match: "C:\SETS\." becomes "C:\SETS".
    if (char* cut = std::strstr(path, "\\.")) *cut = 0;
}

bool BuildPath(char* buffer, const char* directory, const char* name) {
    std::size_t directoryLength = std::strlen(directory), nameLength = std::strlen(name);
    // A sum equal to the buffer size is refused too, because the terminating zero needs a byte.
    if (directoryLength + nameLength >= kPathBufferSize) {
        buffer[0] = 0;
        return false;
    }
    std::memcpy(buffer, directory, directoryLength);
    std::memcpy(buffer + directoryLength, name, nameLength + 1);
    return true;
}
