// Numbers, style names and the expressions that combine them.
#include "names.h"
#include "rc_test_support.h"

#include <sstream>

namespace rc::test {
namespace {

// Evaluates expressions by parsing them as the STYLE of a small dialog and reading back the style.
// The table covers number forms, operators and built-in names, while the macro tests parse whole
// scripts to see when a #define takes effect, how lines are joined and what an included header
// contributes. The last test walks the platform's own header and compares rc's built-in value of
// each style name with the one that including the header gives.
struct StyleCase {
    const char* expression;
    uint32_t style;
};

class RcStyleExpression : public ::testing::TestWithParam<StyleCase> {};

// A dialog's STYLE starts from nothing, so the expression's value is the dialog's style.
TEST_P(RcStyleExpression, GivesTheStyle)
{
    const StyleCase& c = GetParam();
    EXPECT_EQ(parseDialog(std::string("STYLE ") + c.expression).style, c.style) << c.expression;
}

// NOT depends on its place. WS_CAPTION is 0x00C00000 and contains WS_BORDER, 0x00800000: written
// after it, NOT WS_BORDER leaves 0x00400000, but written first it has nothing to clear and the
// full caption stays. Arithmetic is done in 32 bits, so -1 becomes 0xFFFFFFFF, and 0x10 + 0x20 - 1
// is 0x2F.
INSTANTIATE_TEST_SUITE_P(
    Table, RcStyleExpression,
    ::testing::Values(StyleCase{"0", 0}, StyleCase{"123", 123}, StyleCase{"0x10C80040", 0x10C80040},
                      StyleCase{"0x10c80040L", 0x10C80040}, StyleCase{"0XFFFFFFFFUL", 0xFFFFFFFF},
                      StyleCase{"10l", 10}, StyleCase{"010", 10},  // no octal in rc
                      StyleCase{"WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME", 0x80C80080},
                      StyleCase{"WS_OVERLAPPEDWINDOW", 0x00CF0000},
                      StyleCase{"WS_CAPTION | NOT WS_BORDER", 0x00400000},
                      StyleCase{"NOT WS_BORDER | WS_CAPTION",
                                0x00C00000},  // NOT clears what came before only
                      StyleCase{"WS_CHILD | (WS_VISIBLE | WS_BORDER)", 0x50800000},
                      StyleCase{"(WS_CHILD)|WS_TABSTOP|0x1", 0x40010001},
                      StyleCase{"0x10 + 0x20 - 1", 0x2F}, StyleCase{"~0 & 0xFF", 0xFF},
                      StyleCase{"-1", 0xFFFFFFFF}, StyleCase{"CBS_SIMPLE | CBS_SORT", 0x101},
                      StyleCase{"IDOK | IDNO", 7}));

TEST(RcStyleExpressionMacros, DefinesExpandWhereverTheyAreUsed)
{
    // COMBINED names LEFT a line before LEFT is defined, which works only if macros expand at
    // their use. The steps are WS_POPUP | 1 = 0x80000001, NOT 1 gives 0x80000000, and LEFT makes
    // it 0x80000020. X shows that a macro also serves as a coordinate, sign included.
    const Script script = parse(R"(
#define BASE     (WS_POPUP | 1)
#define COMBINED BASE | NOT 1 | LEFT
#define LEFT     0x20
#define X        -5
D DIALOG X, 2, 3, 4
STYLE COMBINED
BEGIN
END
)");
    ASSERT_EQ(script.dialogs.size(), 1u);
    EXPECT_EQ(script.dialogs[0].style, 0x80000020u);
    EXPECT_EQ(script.dialogs[0].x, -5);
}

TEST(RcStyleExpressionMacros, UndefAndRedefineTakeEffectInOrder)
{
    // A dialog takes the value that A has when its statement is read, so the later #define must
    // not reach back to D1.
    const Script script = parse(R"(
#define A 1
D1 DIALOG 0, 0, 1, 1 STYLE A BEGIN END
#undef A
#define A 2
D2 DIALOG 0, 0, 1, 1 STYLE A BEGIN END
)");
    ASSERT_EQ(script.dialogs.size(), 2u);
    EXPECT_EQ(script.dialogs[0].style, 1u);
    EXPECT_EQ(script.dialogs[1].style, 2u);
}

TEST(RcStyleExpressionMacros, LineContinuationsIncludingOneThatEndsTheFile)
{
    // The body of A joins to 1 | 2, which is 3. The final #define ends in a backslash and a
    // carriage return with no line after it, and must not make the parse fail.
    const Script script =
        parse("#define A 1 | \\\n 2\nD DIALOG 0, 0, 1, 1 STYLE A BEGIN END\n#define B \\\r");
    ASSERT_EQ(script.dialogs.size(), 1u);
    EXPECT_EQ(script.dialogs[0].style, 3u);
}

TEST(RcStyleExpressionMacros, IncludedHeaderGivesIdsAndItsOtherLinesAreIgnored)
{
    ScratchDir dir;
    // The struct line has an unbalanced quote, which would be an unterminated string if rc read it
    // as script text. The include guard and the macro with a parameter must be accepted as well,
    // and IDC_SECOND continues over two lines to give 300 + 1.
    dir.write("ids.h", R"(#ifndef IDS_H
#define IDS_H
// C declarations for the program; rc reads only the directives.
struct Settings { const char* text = "an unterminated \" quote in C is fine here; };
#define IDC_FIRST 300
#define IDC_SECOND (IDC_FIRST + \
                    1)
#define MAKE(x) (x)
#endif
)");
    const Script script = parse(R"(#include <windows.h>
#include "ids.h"
D DIALOG 0, 0, 1, 1
BEGIN
    PUSHBUTTON "a", IDC_FIRST, 0, 0, 1, 1
    PUSHBUTTON "b", IDC_SECOND, 0, 0, 1, 1
END
)",
                                dir.path());
    // parse returns an empty Script after a failure; at(0) then throws and ends the test, so the
    // plain indexes below are not reached.
    ASSERT_EQ(script.dialogs.at(0).controls.size(), 2u);
    EXPECT_EQ(script.dialogs[0].controls[0].id, 300);
    EXPECT_EQ(script.dialogs[0].controls[1].id, 301);
}

// Picks the header's names to check. The command ids are listed in full because they share no
// prefix with an underscore, and a bare "ID" would match too much.
bool IsStyleOrCommandName(std::string_view name)
{
    for (std::string_view prefix : {"WS_", "DS_", "BS_", "ES_", "CBS_", "LBS_", "SS_"})
        if (name.starts_with(prefix))
            return true;
    for (std::string_view id :
         {"IDOK", "IDCANCEL", "IDABORT", "IDRETRY", "IDIGNORE", "IDYES", "IDNO"})
        if (name == id)
            return true;
    return false;
}

// rc knows the style names of the platform's styles.h without an #include; including the
// header itself must give the same values, so none can be missing or differ.
TEST(RcNames, EveryStyleNameOfThePlatformHeaderIsBuiltIn)
{
    const std::filesystem::path header =
        std::filesystem::path(VARNOCK_SOURCE_DIR) / "platform/include/win16/styles.h";
    std::ifstream in(header);
    ASSERT_TRUE(in) << header;
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string directive, name;
        words >> directive >> name;
        if (directive != "#define" || !IsStyleOrCommandName(name))
            continue;
        // A name without a built-in value ends the test at once, since there would be nothing to
        // dereference for the comparison below.
        const std::optional<uint32_t> builtin = BuiltinName(name);
        ASSERT_TRUE(builtin) << name << " is not known to rc";
        const Dialog fromHeader = parse("#include \"" + header.string() +
                                        "\"\nD DIALOG 0,0,1,1 STYLE " + name + " BEGIN END\n")
                                      .dialogs.at(0);
        EXPECT_EQ(fromHeader.style, *builtin) << name;
        ++checked;
    }
    // Keeps the test from passing on an empty loop, for example if the header's defines were laid
    // out so that none matched.
    EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace rc::test
