// Dialog and control statements, and the defaults that rc fills in for each.
#include "rc_test_support.h"
#include "win16/styles.h"

namespace rc::test {
namespace {

// Parses single control statements and whole dialogs and checks the fields that come out, above
// all the styles rc adds unasked. The two control tables share one test: the first leaves out the
// optional style to show the defaults of each statement, the second changes them. The dialog tests
// do the same for STYLE, FONT, CAPTION and CLASS and for the order of controls. The icon test
// alone needs a file on disk, found relative to the script.
struct ControlCase {
    const char* statement;
    const char* className;
    const char* text;
    uint32_t style;
};

class RcControl : public ::testing::TestWithParam<ControlCase> {};

TEST_P(RcControl, GetsClassTextAndStyle)
{
    const ControlCase& c = GetParam();
    // The rows share id 10 and the rectangle 1, 2, 3, 4, which are not compared here;
    // RcControlGeometry looks at those.
    const Control control = parseControl(c.statement);
    EXPECT_EQ(control.className, c.className) << c.statement;
    EXPECT_EQ(control.text, c.text) << c.statement;
    EXPECT_EQ(control.style, c.style) << std::hex << c.statement << " gave 0x" << control.style;
}

// All rows start from WS_CHILD | WS_VISIBLE, 0x50000000. PUSHBUTTON adds WS_TABSTOP (0x00010000),
// EDITTEXT adds that and WS_BORDER (0x00800000), and LTEXT adds WS_GROUP (0x00020000). CONTROL
// adds only what is written, so 0x0106 gives 0x50000106 and a button made this way has no tab
// stop. Standard class names come out in capitals however they are written, quoted or not, while
// BorShade and BorStatic keep their spelling.
INSTANTIATE_TEST_SUITE_P(
    Defaults, RcControl,
    ::testing::Values(
        ControlCase{"PUSHBUTTON \"Push\", 10, 1, 2, 3, 4", "BUTTON", "Push", 0x50010000},
        ControlCase{"DEFPUSHBUTTON \"Def\", 10, 1, 2, 3, 4", "BUTTON", "Def", 0x50010001},
        ControlCase{"EDITTEXT 10, 1, 2, 3, 4", "EDIT", "", 0x50810000},
        ControlCase{"COMBOBOX 10, 1, 2, 3, 4", "COMBOBOX", "", 0x50010001},
        ControlCase{"LISTBOX 10, 1, 2, 3, 4", "LISTBOX", "", 0x50800001},
        ControlCase{"LTEXT \"Left\", 10, 1, 2, 3, 4", "STATIC", "Left", 0x50020000},
        ControlCase{"CTEXT \"Centre\", 10, 1, 2, 3, 4", "STATIC", "Centre", 0x50020001},
        ControlCase{"RTEXT \"Right\", 10, 1, 2, 3, 4", "STATIC", "Right", 0x50020002},
        ControlCase{"GROUPBOX \"Group\", 10, 1, 2, 3, 4", "BUTTON", "Group", 0x50000007},
        ControlCase{"CONTROL \"\", 10, \"BorShade\", 0x0106, 1, 2, 3, 4", "BorShade", "",
                    0x50000106},
        ControlCase{"CONTROL \"x\", 10, \"BorStatic\", 0, 1, 2, 3, 4", "BorStatic", "x",
                    0x50000000},
        ControlCase{"CONTROL \"x\", 10, button, BS_DEFPUSHBUTTON, 1, 2, 3, 4", "BUTTON", "x",
                    0x50000001},
        ControlCase{"CONTROL \"x\", 10, \"Edit\", ES_UPPERCASE, 1, 2, 3, 4", "EDIT", "x",
                    0x50000008},
        ControlCase{"CONTROL \"x\", 10, ComboBox, 0, 1, 2, 3, 4", "COMBOBOX", "x", 0x50000000}));

// A style written on a statement adds to its defaults; NOT takes bits away, defaults included.
INSTANTIATE_TEST_SUITE_P(
    GivenStyles, RcControl,
    ::testing::Values(
        ControlCase{"EDITTEXT 10, 1, 2, 3, 4, ES_AUTOHSCROLL", "EDIT", "", 0x50810080},
        ControlCase{"EDITTEXT 10, 1, 2, 3, 4, ES_AUTOHSCROLL | NOT WS_BORDER", "EDIT", "",
                    0x50010080},
        ControlCase{"PUSHBUTTON \"P\", 10, 1, 2, 3, 4, NOT WS_TABSTOP", "BUTTON", "P", 0x50000000},
        ControlCase{"LTEXT \"L\", 10, 1, 2, 3, 4, WS_TABSTOP | NOT WS_VISIBLE", "STATIC", "L",
                    0x40030000},
        ControlCase{"COMBOBOX 10, 1, 2, 3, 4, CBS_SORT | WS_VSCROLL", "COMBOBOX", "", 0x50210101},
        ControlCase{"CONTROL \"\", 10, \"BorShade\", NOT WS_VISIBLE | 2, 1, 2, 3, 4", "BorShade",
                    "", 0x40000002},
        ControlCase{"pushbutton \"lower\", 10, 1, 2, 3, 4", "BUTTON", "lower", 0x50010000}));

TEST(RcControlGeometry, IdAndRectangleAsWrittenNegativesIncluded)
{
    // In CONTROL the style comes before the rectangle, so the 1 after the class name is the style
    // and -1, -2, 252, 171 are the position and size. Coordinates stay signed, whereas the id -1
    // is stored as an unsigned 16-bit number.
    const Control c = parseControl("CONTROL \"\", -1, \"BorShade\", 1, -1, -2, 252, 171");
    EXPECT_EQ(c.id, 0xFFFF);  // the customary id of a control nobody addresses
    EXPECT_EQ(c.x, -1);
    EXPECT_EQ(c.y, -2);
    EXPECT_EQ(c.cx, 252);
    EXPECT_EQ(c.cy, 171);
}

TEST(RcDialog, WithoutStyleGetsPopupBorderSysmenuAndNoFont)
{
    // The wrapper writes the rectangle as 1, 2, 3, 4, four different numbers, so swapped fields
    // show up.
    const Dialog d = parseDialog("");
    EXPECT_EQ(d.name, "D");
    EXPECT_EQ(d.style, static_cast<uint32_t>(WS_POPUP | WS_BORDER | WS_SYSMENU));
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.y, 2);
    EXPECT_EQ(d.cx, 3);
    EXPECT_EQ(d.cy, 4);
    EXPECT_EQ(d.caption, "");
    EXPECT_EQ(d.className, "");
    // Size 0 with an empty name is how a dialog without a FONT statement appears.
    EXPECT_EQ(d.fontSize, 0);
    EXPECT_EQ(d.fontName, "");
    EXPECT_TRUE(d.controls.empty());
}

TEST(RcDialog, FontAddsSetFontToTheDefaultOrGivenStyle)
{
    // Without a STYLE statement the font bit joins the default style.
    EXPECT_EQ(parseDialog("FONT 8, \"MS Sans Serif\"").style,
              static_cast<uint32_t>(WS_POPUP | WS_BORDER | WS_SYSMENU | DS_SETFONT));
    const Dialog d = parseDialog(
        "STYLE WS_VISIBLE | WS_CAPTION | WS_SYSMENU\nCAPTION \"Main\"\nFONT 8, \"MS Sans Serif\"\n"
        "CLASS \"MainWindow\"");
    // A given STYLE replaces the default instead of adding to it, so WS_POPUP is absent:
    // 0x10000000 visible, 0x00C00000 caption and 0x00080000 system menu, plus 0x40 for DS_SETFONT
    // from the FONT line.
    EXPECT_EQ(d.style, 0x10C80040u);
    EXPECT_EQ(d.caption, "Main");
    EXPECT_EQ(d.className, "MainWindow");
    EXPECT_EQ(d.fontSize, 8);
    EXPECT_EQ(d.fontName, "MS Sans Serif");
}

TEST(RcDialog, NamesKeepTheirSpellingAndKeywordsIgnoreCase)
{
    // The load and memory options stand between DIALOG and the rectangle and must be passed over,
    // in whatever case. The first dialog uses braces, the second BEGIN and END on one line.
    const Script script = parse(R"(
BackupFilesDlg dialog discardable LOADONCALL Moveable PURE 0, 0, 10, 10
style WS_POPUP
{
    PushButton "OK", IDOK, 0, 0, 1, 1
}
Second DIALOG 0, 0, 1, 1 Begin end
)");
    ASSERT_EQ(script.dialogs.size(), 2u);
    EXPECT_EQ(script.dialogs[0].name, "BackupFilesDlg");
    EXPECT_EQ(script.dialogs[0].style, static_cast<uint32_t>(WS_POPUP));
    ASSERT_EQ(script.dialogs[0].controls.size(), 1u);
    EXPECT_EQ(script.dialogs[0].controls[0].id, IDOK);
    EXPECT_EQ(script.dialogs[1].name, "Second");
}

TEST(RcDialog, ControlsKeepTheirOrder)
{
    // The two BorShade lines are identical and must both survive, each in its place.
    const Dialog d = parseDialog("", R"(
        DEFPUSHBUTTON "OK", IDOK, 0, 0, 1, 1
        CONTROL "", 118, "BorShade", 2, 0, 0, 1, 1
        PUSHBUTTON "CANCEL", IDCANCEL, 0, 0, 1, 1
        CONTROL "", 118, "BorShade", 2, 0, 0, 1, 1)");
    ASSERT_EQ(d.controls.size(), 4u);
    EXPECT_EQ(d.controls[0].id, 1);
    EXPECT_EQ(d.controls[1].id, 118);
    EXPECT_EQ(d.controls[2].id, 2);
    EXPECT_EQ(d.controls[3].id, 118);  // ids may repeat: decorations share them
}

TEST(RcIcon, EmbedsTheFileRelativeToTheScript)
{
    ScratchDir dir;
    std::filesystem::create_directory(dir.path() / "art");
    // The length is given because the data starts with a zero byte, at which a plain string
    // literal would end. It is 22 bytes of header and directory entry plus the 8 letters; the
    // entry states size 8 and offset 0x16, which is 22, and so agrees with them.
    const std::string ico("\0\0\1\0\1\0 \x20\x10\0\1\0\4\0\x08\0\0\0\x16\0\0\0ABCDEFGH", 30);
    dir.write("art/app.ico", ico);
    // After C++ and rc have each taken off a level of escapes, the first path is art\app.ico. The
    // backslash must work as a folder separator here too, so that both statements load the same
    // file.
    const Script script =
        parse("App ICON DISCARDABLE \"art\\\\app.ico\"\nSame ICON \"art/app.ico\"\n", dir.path());
    ASSERT_EQ(script.icons.size(), 2u);
    EXPECT_EQ(script.icons[0].name, "App");
    // The bytes are embedded as they are in the file, header included.
    EXPECT_EQ(std::string(script.icons[0].data.begin(), script.icons[0].data.end()), ico);
    EXPECT_EQ(script.icons[1].data, script.icons[0].data);
}

}  // namespace
}  // namespace rc::test
