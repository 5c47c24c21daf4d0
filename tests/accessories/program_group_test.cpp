// Program Manager's group files, and items put into a group.
#include "program_group.h"

#include <gtest/gtest.h>

namespace {

// The first item leaves its optional fields empty and its icon index 0; the second fills them all.
// Between them they cover both forms that an item takes in the file.
TProgramGroup VarnockGroup()
{
    TProgramGroup group;
    group.name = "Varnock";
    group.items.push_back({"Varnock", "C:\\VARNOCK\\varnock.exe", "", "", 0});
    group.items.push_back(
        {"Readme", "C:\\VARNOCK\\readme.txt", "C:\\VARNOCK", "C:\\WINDOWS\\NOTEPAD.EXE", 1});
    return group;
}

// Flattens the items to "title=command" so that one comparison checks their number, order and main
// fields. Directories and icons are not covered and need checks of their own.
std::vector<std::string> Titles(const TProgramGroup& group)
{
    std::vector<std::string> titles;
    for (const auto& item : group.items)
        titles.push_back(item.title + "=" + item.command);
    return titles;
}

TEST(GroupFile, ReadsBackWhatItWrote)
{
    TProgramGroup written = VarnockGroup();
    // The exact text fixes the format: empty fields and an icon index of 0 get no line, as the
    // first item shows, and [End] closes the file.
    std::string text = GroupFileText(written);
    EXPECT_EQ(text,
              "[Group]\nName=Varnock\n"
              "[Item]\nTitle=Varnock\nCommand=C:\\VARNOCK\\varnock.exe\n"
              "[Item]\nTitle=Readme\nCommand=C:\\VARNOCK\\readme.txt\nDirectory=C:\\VARNOCK\n"
              "IconPath=C:\\WINDOWS\\NOTEPAD.EXE\nIconIndex=1\n[End]\n");
    EXPECT_TRUE(IsWholeGroupFile(text));
    TProgramGroup read;
    ASSERT_TRUE(ParseGroupFile(text, read));
    EXPECT_EQ(read.name, "Varnock");
    EXPECT_EQ(Titles(read), Titles(written));
    EXPECT_EQ(read.items[1].directory, "C:\\VARNOCK");
    EXPECT_EQ(read.items[1].iconPath, "C:\\WINDOWS\\NOTEPAD.EXE");
    EXPECT_EQ(read.items[1].iconIndex, 1);
}

// Headings and keys match in any case, and an item's keys may come in any order. The item without
// a command is dropped while the one after it is kept. There is no [End] here, so parsing does not
// ask for it; IsWholeGroupFile is the separate check.
TEST(GroupFile, PassesOverWhatItDoesNotKnow)
{
    TProgramGroup read;
    ASSERT_TRUE(ParseGroupFile(
        "junk\r\n[group]\r\nname=Tools\r\nColour=red\r\n[Item]\r\nTitle=No command\r\n"
        "[ITEM]\r\ncommand=x.exe\r\ntitle=X\r\n",
        read));
    EXPECT_EQ(read.name, "Tools");
    EXPECT_EQ(Titles(read), std::vector<std::string>{"X=x.exe"});
}

TEST(GroupFile, WithoutANameIsNoGroup)
{
    TProgramGroup read;
    EXPECT_FALSE(ParseGroupFile("[Item]\nTitle=X\nCommand=x.exe\n", read));
    EXPECT_FALSE(ParseGroupFile("", read));
}

TEST(GroupFile, ACutShortFileShows)
{
    std::string text = GroupFileText(VarnockGroup());
    EXPECT_TRUE(IsWholeGroupFile(text + "\r\n"));
    // Dropping three bytes leaves "[En" at the end, so a partly written end mark does not pass.
    // The next line cuts at the first item instead.
    EXPECT_FALSE(IsWholeGroupFile(text.substr(0, text.size() - 3)));
    EXPECT_FALSE(IsWholeGroupFile(text.substr(0, text.find("[Item]"))));
}

TEST(GroupItems, AnItemOfTheSameTitleIsReplacedWhereItStands)
{
    TProgramGroup group = VarnockGroup();
    // The title matches without regard to case, so this takes over the first place, new spelling
    // included. "Order form" matches nothing and goes to the end.
    PutItem(group, {"VARNOCK", "D:\\NEW\\varnock.exe", "", "", 0});
    PutItem(group, {"Order form", "C:\\VARNOCK\\order.frm", "", "", 0});
    EXPECT_EQ(Titles(group), (std::vector<std::string>{"VARNOCK=D:\\NEW\\varnock.exe",
                                                       "Readme=C:\\VARNOCK\\readme.txt",
                                                       "Order form=C:\\VARNOCK\\order.frm"}));
}

}  // namespace
