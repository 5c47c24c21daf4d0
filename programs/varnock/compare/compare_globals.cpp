/*
 * Builds the report's path in local copies, so the shared directory and name stay unchanged.
 */
#include "compare_globals.h"

#include "globals.h"

#include <cstdio>
#include <cstring>

char CompareDescription[kDescriptionBufferSize];
char CompareFileName[kFileNameBufferSize];

bool BuildComparePath(char* path)
{
    char directory[kPathBufferSize];
    std::strcpy(directory, BackupDirectory);
    CutAtBackslashDot(directory);
    // The longest name needs 1 + 9 + 4 characters and the zero: 15 of 18 bytes.
    char name[kFileNameBufferSize + 8];
    std::snprintf(name, sizeof name, "\\%s.VRC", CompareFileName);
    return BuildPath(path, directory, name);
}
