// The state that the commands of the main program share: fixed buffers, as the program
// passes them between its parts.
#pragma once

#include <cstdint>

constexpr int kPathBufferSize = 100;  // 99 characters and the terminating zero

// The directory of the backup set and of the compare files.
extern char BackupDirectory[kPathBufferSize];
// The Windows directory as the system reports it, set once by the main window's set-up.
extern char WindowsDirectory[kPathBufferSize];
// How many drive letters can be made current, counted once at set-up.
extern int16_t DriveCount;

// Ends the text at its first "\." (backslash and full stop), so that a chooser entry such as
// C:\VARNOCK\SUB\.. names C:\VARNOCK\SUB again.
void CutAtBackslashDot(char* path);

// Copies `directory` followed by `name` into `buffer` (kPathBufferSize bytes). False, with the
// buffer left empty, when the result would not fit: a path is never cut in the middle.
bool BuildPath(char* buffer, const char* directory, const char* name);

// Whether two texts are equal when the letters a to z are taken without regard to case; every
// other character compares exactly.
bool EqualIgnoringLetterCase(const char* text, const char* other);
