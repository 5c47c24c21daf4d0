// The backup set: copies of the four configuration files and the listings of the Windows
// directory and its SYSTEM subdirectory, six files side by side in the backup directory.
// Backup writes the set, Restore copies the four configuration files back from it, and the
// date indicator and Compare read it.
#pragma once

#include "dos.h"

// The names of the set's files, each with its own leading backslash, to be appended to the
// backup directory.
inline constexpr const char* kAutoexecCopy = "\\autoexec.vrb";
inline constexpr const char* kConfigCopy = "\\config.vrb";
inline constexpr const char* kWinIniCopy = "\\win.vrb";
inline constexpr const char* kSystemIniCopy = "\\system.vrb";
inline constexpr const char* kWindowsListing = "\\windir.vrb";
inline constexpr const char* kSystemListing = "\\sysdir.vrb";

// Copies one file through the LZ expansion library: a compressed source is stored expanded,
// and the copy keeps the source's date and time. 0 on success, 1 on failure; a failed copy
// leaves no destination behind.
int CopyFileLZ(const char* source, const char* destination);

// The message box that reports a file that could not be copied, renamed or written; the
// caption names the file.
void ShowFileError(const char* caption);

// Writes one listing line per entry that the directory search returns for the pattern. 0 on
// success, 1 when the listing file could not be created or written.
int WriteDirectoryListing(const char* pattern, const char* listingPath);

// The buffer size of a listing line: a 12-character name, "  (DIR)", the line feed, the zero.
constexpr int kListingLineSize = 24;
// A directory entry's line in a listing, as Backup stores it and Compare looks it up: the
// entry's name, followed by "  (DIR)" for a plain directory, and a line feed.
void BuildListingLine(const dos::find_t& entry, char* line);

// The box that Backup and Restore show, after the asterisk sound, for a backup directory
// that does not exist.
void ShowBackupPathError();

// The box that every command shows, after the asterisk sound, when the backup directory's path
// leaves no room for the names of the files it needs.
void ShowPathTooLong();

// Whether a new file can take the name: nothing has it, or a file that is not read-only. A
// directory of that name is the user's and is never moved.
bool CanBeReplaced(const char* path);
