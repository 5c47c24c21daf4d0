#include "group_files.h"

#include "dos.h"
#include "text_file.h"
#include "windows.h"

#include <strings.h>

#include <cctype>
#include <cstring>

namespace {

std::string WindowsFolder()
{
    char folder[100];
    GetWindowsDirectory(folder, sizeof folder);
    return folder;
}

std::string InWindowsFolder(const std::string& name)
{
    return WindowsFolder() + "\\" + name;
}

bool Exists(const std::string& path)
{
    return dos::access(path.c_str(), 0) == 0;
}

// Builds of Program Manager before group files were replaced the platform's way wrote the new
// text to NAME.GRN and moved NAME.GRP aside to NAME.GRO: a save of theirs that was cut short
// leaves those beside or instead of NAME.GRP. Without a group file, a new text that was written
// to its end takes its place, else the old one comes back; what is left over goes.
void PickUpOlderSaves()
{
    std::vector<std::string> leftovers;
    for (const char* pattern : {"*.GRN", "*.GRO"}) {
        dos::find_t entry;
        std::string path = InWindowsFolder(pattern);
        for (unsigned found = dos::_dos_findfirst(path.c_str(), dos::_A_NORMAL, &entry); found == 0;
             found = dos::_dos_findnext(&entry))
            leftovers.push_back(WithExtension(entry.name, "GRP"));
    }
    for (const std::string& name : leftovers) {
        std::string groupFile = InWindowsFolder(name);
        std::string newFile = InWindowsFolder(WithExtension(name, "GRN"));
        std::string oldFile = InWindowsFolder(WithExtension(name, "GRO"));
        std::string text;
        if (!Exists(groupFile) && Exists(newFile) && ReadTextMode(newFile.c_str(), text) &&
            IsWholeGroupFile(text))
            dos::rename(newFile.c_str(), groupFile.c_str());
        else if (!Exists(groupFile) && Exists(oldFile))
            dos::rename(oldFile.c_str(), groupFile.c_str());
        if (Exists(newFile))
            dos::remove(newFile.c_str());
        if (Exists(oldFile))
            dos::remove(oldFile.c_str());
    }
}

}  // namespace

std::vector<TProgramGroup> LoadGroupFiles()
{
    PickUpOlderSaves();
    std::vector<TProgramGroup> groups;
    dos::find_t entry;
    std::string pattern = InWindowsFolder("*.GRP");
    std::vector<std::string> names;
    for (unsigned found = dos::_dos_findfirst(pattern.c_str(), dos::_A_NORMAL, &entry); found == 0;
         found = dos::_dos_findnext(&entry))
        names.push_back(entry.name);
    for (const std::string& name : names) {
        std::string text;
        TProgramGroup group;
        // A file that cannot be read or names no group is passed over, and left as it is.
        if (!ReadTextMode(InWindowsFolder(name).c_str(), text) || !ParseGroupFile(text, group))
            continue;
        group.fileName = name;
        groups.push_back(std::move(group));
    }
    return groups;
}

std::string NewGroupFileName(const std::string& name, const std::vector<TProgramGroup*>& groups)
{
    std::string base;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) && base.size() < 8)
            base += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (base.empty())
        base = "GROUP";
    auto taken = [&](const std::string& fileName) {
        for (const TProgramGroup* group : groups)
            if (strcasecmp(group->fileName.c_str(), fileName.c_str()) == 0)
                return true;
        return Exists(InWindowsFolder(fileName));
    };
    std::string fileName = base + ".GRP";
    for (int n = 1; taken(fileName) && n < 1000; ++n) {
        std::string number = std::to_string(n);
        fileName = base.substr(0, 8 - number.size()) + number + ".GRP";
    }
    return fileName;
}

bool SaveGroupFile(const TProgramGroup& group)
{
    std::string groupFile = InWindowsFolder(group.fileName);
    return SaveTextFile(groupFile.c_str(), WithCrLfLineEnds(GroupFileText(group))) ==
           SaveResult::Saved;
}

bool RemoveGroupFile(const TProgramGroup& group)
{
    std::string groupFile = InWindowsFolder(group.fileName);
    return !Exists(groupFile) || dos::remove(groupFile.c_str()) == 0;
}
