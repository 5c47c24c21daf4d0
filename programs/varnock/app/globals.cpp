/*
 * Holds the directories and drive count that the main window's code shares, with helpers that cut,
 * join and compare text in place.
 */
#include "globals.h"

#include <cstring>

char BackupDirectory[kPathBufferSize];
char WindowsDirectory[kPathBufferSize];
int16_t DriveCount;

void CutAtBackslashDot(char* path)
{
    if (char* cut = std::strstr(path, "\\."))
        *cut = 0;
}

bool BuildPath(char* buffer, const char* directory, const char* name)
{
    std::size_t directoryLength = std::strlen(directory), nameLength = std::strlen(name);
    // The zero needs a byte as well: lengths adding up to 99 fit, 100 is refused.
    if (directoryLength + nameLength >= kPathBufferSize) {
        buffer[0] = 0;
        return false;
    }
    std::memcpy(buffer, directory, directoryLength);
    std::memcpy(buffer + directoryLength, name, nameLength + 1);
    return true;
}

bool EqualIgnoringLetterCase(const char* text, const char* other)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (; *text && *other; ++text, ++other)
        if (lower(*text) != lower(*other))
            return false;
    // At least one text has ended; "ab" and "abc" differ here.
    return *text == *other;
}
