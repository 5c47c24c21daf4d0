// The groups that Program Manager shows, and the DDE commands that change them.
#include "program_manager.h"

#include "group_files.h"
#include "group_windows.h"

#include <strings.h>

#include <cstdlib>
#include <memory>

namespace {

std::vector<std::unique_ptr<TProgramGroup>> g_groups;
// The group that AddItem adds to: the one last created or shown.
TProgramGroup* g_current = nullptr;

TProgramGroup* FindGroup(const std::string& name)
{
    for (auto& group : g_groups)
        if (strcasecmp(group->name.c_str(), name.c_str()) == 0)
            return group.get();
    return nullptr;
}

std::vector<TProgramGroup*> AllGroups()
{
    std::vector<TProgramGroup*> all;
    for (auto& group : g_groups)
        all.push_back(group.get());
    return all;
}

int PlaceOf(const TProgramGroup* group)
{
    for (std::size_t i = 0; i < g_groups.size(); ++i)
        if (g_groups[i].get() == group)
            return static_cast<int>(i);
    return 0;
}

void ReportUnsaved(const TProgramGroup& group)
{
    std::string text = "The group " + group.name + " cannot be saved in " + group.fileName + ".";
    MessageBox(g_frame, text.c_str(), kProgmanCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Texts from a command go into one line of a group file.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < ' ')
            c = ' ';
    return text;
}

// The title of an item added without one: its file's name without the extension.
std::string TitleFrom(const std::string& command)
{
    std::string file = command.substr(0, command.find(' '));
    std::size_t slash = file.find_last_of("\\:");
    if (slash != std::string::npos)
        file = file.substr(slash + 1);
    return file.substr(0, file.find('.'));
}

const std::string& Arg(const TDdeCommand& command, std::size_t index)
{
    static const std::string none;
    return index < command.args.size() ? command.args[index] : none;
}

// CreateGroup(GroupName): a group that exists already is shown and becomes the current one.
bool CreateGroup(const TDdeCommand& command)
{
    std::string name = OneLine(Arg(command, 0));
    if (name.empty())
        return false;
    if (TProgramGroup* existing = FindGroup(name)) {
        ShowGroupWindow(*existing);
        g_current = existing;
        return true;
    }
    auto group = std::make_unique<TProgramGroup>();
    group->name = name;
    group->fileName = NewGroupFileName(name, AllGroups());
    if (!SaveGroupFile(*group)) {
        ReportUnsaved(*group);
        return false;
    }
    g_groups.push_back(std::move(group));
    g_current = g_groups.back().get();
    CreateGroupWindow(*g_current, PlaceOf(g_current));
    return true;
}

// ShowGroup(GroupName, ShowCommand)
bool ShowGroup(const TDdeCommand& command)
{
    TProgramGroup* group = FindGroup(Arg(command, 0));
    if (!group)
        return false;
    ShowGroupWindow(*group);
    g_current = group;
    return true;
}

// DeleteGroup(GroupName)
bool DeleteGroup(const TDdeCommand& command)
{
    TProgramGroup* group = FindGroup(Arg(command, 0));
    if (!group || !RemoveGroupFile(*group))
        return false;
    DestroyGroupWindow(*group);
    if (g_current == group)
        g_current = nullptr;
    std::erase_if(g_groups, [&](const auto& owned) { return owned.get() == group; });
    return true;
}

// AddItem(CommandLine[, Name[, IconPath[, IconIndex[, xPos, yPos[, DefDir]]]]]), into the
// current group. The positions are not kept: a group lays its icons out in order.
bool AddItem(const TDdeCommand& command)
{
    if (!g_current)
        return false;
    TProgramItem item;
    item.command = OneLine(Arg(command, 0));
    if (item.command.empty())
        return false;
    item.title = OneLine(Arg(command, 1));
    if (item.title.empty())
        item.title = TitleFrom(item.command);
    item.iconPath = OneLine(Arg(command, 2));
    item.iconIndex = std::atoi(Arg(command, 3).c_str());
    item.directory = OneLine(Arg(command, 6));
    TProgramGroup saved = *g_current;
    PutItem(*g_current, item);
    if (!SaveGroupFile(*g_current)) {
        g_current->items = saved.items;
        ReportUnsaved(*g_current);
        return false;
    }
    FillGroupWindow(*g_current);
    return true;
}

}  // namespace

void OpenGroups()
{
    for (TProgramGroup& group : LoadGroupFiles())
        g_groups.push_back(std::make_unique<TProgramGroup>(std::move(group)));
    for (auto& group : g_groups)
        CreateGroupWindow(*group, PlaceOf(group.get()));
}

bool CarryOutCommand(const TDdeCommand& command)
{
    static const struct {
        const char* name;
        bool (*carryOut)(const TDdeCommand&);
    } kCommands[] = {
        {"CreateGroup", CreateGroup},
        {"ShowGroup", ShowGroup},
        {"DeleteGroup", DeleteGroup},
        {"AddItem", AddItem},
    };
    for (const auto& known : kCommands)
        if (strcasecmp(known.name, command.name.c_str()) == 0)
            return known.carryOut(command);
    return false;
}
