// Reading an initialization file, and putting cleaned versions of several in place together:
// each new version is written under a temporary name first; then the file becomes the .BAK
// file (an earlier .BAK file waits under a holding name) and the new version takes its name.
// When any step fails, every step already taken is undone, so the files stay as they were.
#pragma once

#include <string>
#include <vector>

// The whole file as the text-mode stream reads it. False when it cannot be opened or read.
bool ReadIniFile(const std::string& path, std::string& text);

struct TReplacement {
    std::string path;     // C:\WINDOWS\WIN.INI
    std::string newText;  // line feeds; written in text mode as CR LF
};

// The name beside `path` with another extension: C:\WINDOWS\WIN.INI and "BAK" give
// C:\WINDOWS\WIN.BAK.
std::string WithExtension(const std::string& path, const char* extension);

// Replaces every file with its new text, keeping the previous one as NAME.BAK. On failure
// returns false with *failure saying which step failed, and whether any file could not be
// put back.
bool ReplaceIniFiles(const std::vector<TReplacement>& replacements, std::string* failure);
