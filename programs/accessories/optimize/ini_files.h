// Putting cleaned versions of several in place together:
// each new version is written under a temporary name first; then the file becomes the .BAK
// file (an earlier .BAK file waits under a holding name) and the new version takes its name.
// When any step fails, every step already taken is undone, so the files stay as they were.
#pragma once

#include <string>
#include <vector>

struct TReplacement {
    std::string path;     // C:\WINDOWS\WIN.INI
    std::string newText;  // line feeds; written in text mode as CR LF
};

// Replaces every file with its new text, keeping the previous one as NAME.BAK. On failure
// returns false with *failure saying which step failed, and whether any file could not be
// put back.
bool ReplaceIniFiles(const std::vector<TReplacement>& replacements, std::string* failure);
