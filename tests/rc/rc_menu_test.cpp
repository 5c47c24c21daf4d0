// MENU resources: menu bars with their popups, commands and separators, the options rc takes
// after an item, and the mistakes a script can make in one.
#include "rc_test_support.h"
#include "win16/styles.h"

namespace rc::test {
namespace {

// Parses MENU scripts and checks the resulting tree of items, their flags and ids, and the errors
// for broken ones. Tests that need only items go through ParseMenu, which wraps them in a menu
// called Main and gives back an empty Menu, after a recorded failure, unless the script produced
// one. The others write the full script, either because the menu's own line matters or because
// they expect parseError to return a line and message.
Menu ParseMenu(const std::string& body)
{
    const Script script = parse("Main MENU\nBEGIN\n" + body + "\nEND\n");
    EXPECT_EQ(script.menus.size(), 1u);
    return script.menus.empty() ? Menu{} : script.menus.front();
}

TEST(RcMenu, BarOfPopupsWithCommandsSeparatorsAndANestedPopup)
{
    // BEGIN/END and braces are mixed on purpose: the inner popup uses braces inside a BEGIN block.
    // PRELOAD and DISCARDABLE are accepted and leave no trace that is checked here, and IDM_SAVE +
    // 1 shows that an item id may be an expression, 102.
    const Script script = parse(
        "#define IDM_SAVE 101\n"
        "NotepadMenu MENU PRELOAD DISCARDABLE\n"
        "BEGIN\n"
        "    POPUP \"&File\"\n"
        "    BEGIN\n"
        "        MENUITEM \"&Save\\tCtrl+S\", IDM_SAVE\n"
        "        MENUITEM SEPARATOR\n"
        "        POPUP \"&More\" { MENUITEM \"Caf\xC3\xA9\", IDM_SAVE + 1 }\n"
        "    END\n"
        "    MENUITEM \"&Help\", 9\n"
        "END\n");
    ASSERT_EQ(script.menus.size(), 1u);
    const Menu& menu = script.menus[0];
    EXPECT_EQ(menu.name, "NotepadMenu");
    // The counts are asserted before any index is used, here and for the nested lists, so a wrong
    // tree ends the test instead of reading past a vector.
    ASSERT_EQ(menu.items.size(), 2u);

    const MenuItem& file = menu.items[0];
    EXPECT_EQ(file.text, "&File");
    // Compared for equality, so a popup carries MF_POPUP and no other bit. It has no id of its own
    // in the script, and the field stays 0.
    EXPECT_EQ(file.flags, MF_POPUP);
    EXPECT_EQ(file.id, 0);
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].text, "&Save\tCtrl+S");
    EXPECT_EQ(file.items[0].id, 101);
    EXPECT_EQ(file.items[0].flags, 0);
    // A separator is an item like the others and takes a place in the list, which is why the
    // nested popup is found at index 2.
    EXPECT_EQ(file.items[1].flags, MF_SEPARATOR);
    EXPECT_EQ(file.items[1].text, "");
    EXPECT_EQ(file.items[2].flags, MF_POPUP);
    ASSERT_EQ(file.items[2].items.size(), 1u);
    EXPECT_EQ(file.items[2].items[0].text, "Caf\xE9");  // code page 1252, as programs see it
    EXPECT_EQ(file.items[2].items[0].id, 102);

    EXPECT_EQ(menu.items[1].text, "&Help");
    EXPECT_EQ(menu.items[1].id, 9);
    EXPECT_TRUE(menu.items[1].items.empty());
}

struct OptionCase {
    // One complete MENUITEM or POPUP statement; the test asserts that it yields a single top-level
    // item.
    const char* item;
    // The complete flag word, so an option that set an additional bit would fail as well as one
    // that set too few.
    uint16_t flags;
};

class RcMenuOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(RcMenuOptions, BecomeItemFlags)
{
    const Menu menu = ParseMenu(GetParam().item);
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].flags, GetParam().flags) << GetParam().item;
}

// Options follow a comma; between them rc takes commas or blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, RcMenuOptions,
    ::testing::Values(OptionCase{"MENUITEM \"x\", 1, GRAYED", MF_GRAYED},
                      OptionCase{"MENUITEM \"x\", 1, INACTIVE", MF_DISABLED},
                      OptionCase{"MENUITEM \"x\", 1, CHECKED, grayed", MF_CHECKED | MF_GRAYED},
                      OptionCase{"MENUITEM \"x\", 1, CHECKED MENUBREAK", MF_CHECKED | MF_MENUBREAK},
                      OptionCase{"MENUITEM \"x\", 1, MENUBARBREAK", MF_MENUBARBREAK},
                      OptionCase{"MENUITEM \"x\", 1, HELP", MF_HELP},
                      OptionCase{"POPUP \"p\", GRAYED BEGIN MENUITEM \"x\", 1 END",
                                 MF_POPUP | MF_GRAYED}));

TEST(RcMenu, NamesAreUniqueWithoutRegardToCaseAndApartFromDialogs)
{
    // A menu and a dialog may both be called Main: names are compared within one kind of resource.
    const Script script =
        parse("Main MENU BEGIN MENUITEM \"x\", 1 END\nMain DIALOG 0, 0, 1, 1 BEGIN END\n");
    EXPECT_EQ(script.menus.size(), 1u);
    EXPECT_EQ(script.dialogs.size(), 1u);
    const outcome::Error d = parseError(
        "Main MENU BEGIN MENUITEM \"x\", 1 END\nMAIN MENU BEGIN MENUITEM \"y\", 2 END\n");
    EXPECT_EQ(d.line, 2);
    EXPECT_NE(d.message.find("menu 'MAIN' is already defined on line 1"), std::string::npos)
        << d.message;
}

struct MenuErrorCase {
    const char* script;
    int line;
    const char* message;  // a part of the message
};

class RcMenuError : public ::testing::TestWithParam<MenuErrorCase> {};

TEST_P(RcMenuError, ReportsLineAndCause)
{
    const MenuErrorCase& c = GetParam();
    const outcome::Error d = parseError(c.script);
    EXPECT_EQ(d.line, c.line) << c.script << "\n-> " << d.message;
    EXPECT_NE(d.message.find(c.message), std::string::npos) << "message: " << d.message;
}

// An empty popup is an error, not an empty list, and is reported on the line of the popup. Options
// are matched by exact word apart from case, so GREYED is refused where GRAYED is accepted. Ids
// are 16 bits wide, which puts 70000 out of range.
INSTANTIATE_TEST_SUITE_P(
    Table, RcMenuError,
    ::testing::Values(
        MenuErrorCase{"M MENU\nMENUITEM \"x\", 1\n", 2, "expected BEGIN or '{' to open menu 'M'"},
        MenuErrorCase{"M MENU BEGIN\n POPUP \"&File\" BEGIN\n MENUITEM \"x\", 1\n", 4,
                      "popup '&File' has no END"},
        MenuErrorCase{"M MENU BEGIN\n POPUP \"&File\" BEGIN END\nEND", 2,
                      "popup '&File' has no items"},
        MenuErrorCase{"M MENU BEGIN\n MENUITEM \"x\" 1\nEND", 2,
                      "expected ',' after the menu item's text"},
        MenuErrorCase{"M MENU BEGIN\n MENUITEM \"x\", 1, GREYED\nEND", 2, "expected a menu option"},
        MenuErrorCase{"M MENU BEGIN\n MENUITEM \"x\", 70000\nEND", 2,
                      "menu item id 70000 is out of range"},
        MenuErrorCase{"M MENU BEGIN\n PUSHBUTTON \"x\", 1, 0, 0, 1, 1\nEND", 2,
                      "expected MENUITEM or POPUP"},
        MenuErrorCase{"M MENU BEGIN\n MENUITEM x, 1\nEND", 2, "expected a string after MENUITEM"}));

}  // namespace
}  // namespace rc::test
