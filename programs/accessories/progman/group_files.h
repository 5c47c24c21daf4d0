// The group files in the Windows directory. A group file is replaced safely: the new text goes
// to NAME.GRN first, and only a whole one takes the place of NAME.GRP, which waits as NAME.GRO
// meanwhile; a start finds what an interrupted save left and finishes or undoes it.
#pragma once

#include <string>
#include <vector>

#include "program_group.h"

// Every group file of the Windows directory, in the order of their file names.
std::vector<TProgramGroup> LoadGroupFiles();
// A file name for a new group, from its name: VARNOCK.GRP for Varnock, one that no other group
// has.
std::string NewGroupFileName(const std::string& name, const std::vector<TProgramGroup*>& groups);
// False when the group file could not be written; the one before stays then.
bool SaveGroupFile(const TProgramGroup& group);
bool RemoveGroupFile(const TProgramGroup& group);
