/*
 * Converts a group to the text of its file and back, and merges single items into a group.
 * GroupFileText leaves out optional fields that hold their defaults, and ParseGroupFile starts
 * items from the same defaults, so a missing line and a default value mean the same.
 * ParseGroupFile does not ask for the closing [End]; IsWholeGroupFile is the separate test for
 * that.
 */
#include "program_group.h"

#include <strings.h>

#include <cstdlib>

namespace {

// Nothing is escaped, so a value must hold no line break, or its rest would be read as a line of
// its own. An equals sign in it does no harm, as the parser splits at the first one.
void AddLine(std::string& text, const char* key, const std::string& value)
{
    text += key;
    text += '=';
    text += value;
    text += '\n';
}

}  // namespace

// A group file:
//   [Group]
//   Name=Varnock
//   [Item]
//   Title=Varnock
//   Command=C:\VARNOCK\varnock.exe
// with Directory=, IconPath= and IconIndex= lines for an item that has them, and [End] last,
// so that a file cut short shows.
std::string GroupFileText(const TProgramGroup& group)
{
    std::string text = "[Group]\n";
    AddLine(text, "Name", group.name);
    for (const TProgramItem& item : group.items) {
        text += "[Item]\n";
        AddLine(text, "Title", item.title);
        AddLine(text, "Command", item.command);
        if (!item.directory.empty())
            AddLine(text, "Directory", item.directory);
        if (!item.iconPath.empty())
            AddLine(text, "IconPath", item.iconPath);
        if (item.iconIndex != 0)
            AddLine(text, "IconIndex", std::to_string(item.iconIndex));
    }
    return text + "[End]\n";
}

bool IsWholeGroupFile(const std::string& text)
{
    // In "[Group]\nName=A\n[End]\n" the last character that is no line end is at 19, so the mark
    // is compared from 15. The test for at least 4 keeps the subtraction from wrapping on a short
    // text.
    std::size_t end = text.find_last_not_of("\r\n");
    return end != std::string::npos && end >= 4 &&
           strncasecmp(text.c_str() + end - 4, "[End]", 5) == 0;
}

bool ParseGroupFile(const std::string& text, TProgramGroup& group)
{
    // Reading goes into a copy, so a text that is refused leaves the caller's group as it was.
    TProgramGroup parsed;
    enum { NONE, GROUP, ITEM } section = NONE;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Accepts lines that end in "\r\n" as well as "\n".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (strcasecmp(line.c_str(), "[Group]") == 0) {
            section = GROUP;
            continue;
        }
        if (strcasecmp(line.c_str(), "[End]") == 0)
            break;
        if (strcasecmp(line.c_str(), "[Item]") == 0) {
            section = ITEM;
            parsed.items.emplace_back();
            continue;
        }
        std::size_t equals = line.find('=');
        if (equals == std::string::npos || section == NONE)
            continue;
        std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (section == GROUP) {
            if (strcasecmp(key.c_str(), "Name") == 0)
                parsed.name = value;
            continue;
        }
        // The section is ITEM only after an [Item] line has added an element, so back() has one to
        // give.
        TProgramItem& item = parsed.items.back();
        if (strcasecmp(key.c_str(), "Title") == 0)
            item.title = value;
        else if (strcasecmp(key.c_str(), "Command") == 0)
            item.command = value;
        else if (strcasecmp(key.c_str(), "Directory") == 0)
            item.directory = value;
        else if (strcasecmp(key.c_str(), "IconPath") == 0)
            item.iconPath = value;
        else if (strcasecmp(key.c_str(), "IconIndex") == 0)
            item.iconIndex = std::atoi(value.c_str());
    }
    if (parsed.name.empty())
        return false;
    // An item that runs nothing is no item.
    std::erase_if(parsed.items, [](const TProgramItem& item) { return item.command.empty(); });
    // Only the name and items are taken over; the group's fileName and window stay.
    group.name = parsed.name;
    group.items = std::move(parsed.items);
    return true;
}

void PutItem(TProgramGroup& group, const TProgramItem& item)
{
    for (TProgramItem& existing : group.items) {
        if (strcasecmp(existing.title.c_str(), item.title.c_str()) == 0) {
            // The whole item is replaced, so fields the new one leaves empty are cleared too, and
            // the title takes the new spelling.
            existing = item;
            return;
        }
    }
    group.items.push_back(item);
}
