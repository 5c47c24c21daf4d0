// Files moved out of the way for the length of one command, so that a command that fails
// half-way can put every one of them back under its own name.
#pragma once

#include <string>
#include <vector>

class TSetAside {
public:
    // Renames the file at `path` to `holdingName`; true when it moved. The rename fails, as
    // DOS's does, when something already has the holding name.
    bool Move(const char* path, const char* holdingName);
    // Makes way for a new file at `path`: a file there is moved as above. True when the way is
    // clear; putting back then removes the new file even where there was none before it.
    bool Clear(const char* path, const char* holdingName);
    // Undoes the moves and clearings, newest first: whatever now stands under a file's own
    // name (a new copy, perhaps only half written) is removed and the file that had the name
    // is renamed back. When one cannot be renamed back the rest stay where they are: a later
    // undo might otherwise remove the only copy of it.
    void PutBack();
    // Removes the moved files: the command succeeded and they are no longer needed.
    void Discard();

private:
    struct Moved {
        std::string path;
        std::string holdingName;  // empty when nothing had the name
    };
    std::vector<Moved> m_moved;
};
