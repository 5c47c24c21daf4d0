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
    // Undoes the moves, newest first: whatever now stands under a file's own name (a new copy,
    // perhaps only half written) is removed and the file is renamed back. When one cannot be
    // renamed back the rest stay where they are: a later undo might otherwise remove the only
    // copy of it.
    void PutBack();
    // Removes the moved files: the command succeeded and they are no longer needed.
    void Discard();

private:
    struct Moved {
        std::string path;
        std::string holdingName;
    };
    std::vector<Moved> m_moved;
};
