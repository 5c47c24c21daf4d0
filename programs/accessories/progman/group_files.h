// The group files in the Windows directory. A group file is replaced the platform's safe way
// (file_replace.h): the new text is written whole under a name of its own and takes the
// group file's name in one rename, so that a group file is always its old or its new text.
#pragma once

#include "program_group.h"

#include <string>
#include <vector>

// Every group file of the Windows directory, in the order of their file names.
std::vector<TProgramGroup> LoadGroupFiles();
// A file name for a new group, from its name: VARNOCK.GRP for Varnock, one that no other group
// has.
std::string NewGroupFileName(const std::string& name, const std::vector<TProgramGroup*>& groups);
// False when the group file could not be written; the one before stays then.
bool SaveGroupFile(const TProgramGroup& group);
bool RemoveGroupFile(const TProgramGroup& group);
