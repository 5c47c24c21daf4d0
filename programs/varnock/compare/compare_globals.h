// What the description dialog hands to the comparison run, and where the run's report goes.
#pragma once

constexpr int kDescriptionBufferSize = 100;
constexpr int kDescriptionTaken = 80;  // the dialog takes at most 79 characters
constexpr int kFileNameBufferSize = 10;
constexpr int kFileNameLongest = 8;

// The description of the installation, as the description dialog's OK took it: one line, may
// be empty.
extern char CompareDescription[kDescriptionBufferSize];
// The report's base name without extension, in upper case as the edit field converts it.
extern char CompareFileName[kFileNameBufferSize];

// The compare file's path: the backup directory cut at its first "\.", a backslash, the
// compare file name and ".VRC". False, with the buffer left empty, when the path would not
// fit in kPathBufferSize bytes.
bool BuildComparePath(char* path);
