// Program Manager's groups: a name and its program items, kept in a group file of the Windows
// directory, shown in a window of their own.
#pragma once

#include "windows.h"

#include <string>
#include <vector>

struct TProgramItem {
    std::string title;      // what the icon says: "Varnock"
    std::string command;    // C:\VARNOCK\varnock.exe, or a document such as C:\VARNOCK\readme.txt
    std::string directory;  // the working directory; empty for the program's (the document's) own
    std::string iconPath;   // where its icon comes from; empty for the program's own
    int iconIndex = 0;
};

struct TProgramGroup {
    std::string name;      // "Varnock"
    std::string fileName;  // VARNOCK.GRP, in the Windows directory
    std::vector<TProgramItem> items;
    HWND window = NULL;
};

// The group file's text (lines ending in "\n", written in text mode) and back. Parsing gives
// false for a text that names no group; lines it does not know are passed over.
std::string GroupFileText(const TProgramGroup& group);
bool ParseGroupFile(const std::string& text, TProgramGroup& group);
// Whether a group file's text was written to its end.
bool IsWholeGroupFile(const std::string& text);

// Items are known by their title, without regard to case: an item added under a title the
// group has already replaces that item where it stands.
void PutItem(TProgramGroup& group, const TProgramItem& item);
