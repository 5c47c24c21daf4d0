// Program Manager's DDE command language: what each execute string comes to, and the strings
// that are refused whole.
#include "dde_commands.h"

#include <gtest/gtest.h>

namespace {

// One execute string and what the parser must make of it. For a refused string, commands is empty,
// and the test checks that as well.
struct ParseCase {
    const char* name;
    std::string text;
    bool parses;
    std::vector<TDdeCommand> commands;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name. The
// suite below passes no name generator, so its tests are numbered and this name is what tells them
// apart.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

bool Same(const std::vector<TDdeCommand>& a, const std::vector<TDdeCommand>& b)
{
    // The loop indexes both lists by a's size, so unequal sizes have to be ruled out first.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].args != b[i].args)
            return false;
    return true;
}

class DdeCommandParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(DdeCommandParsing, GivesTheCommandsOrRefuses)
{
    const ParseCase& c = GetParam();
    // The list starts with a stale command, so a parser that appends to it, or that leaves it
    // alone when it refuses, fails the comparison below.
    std::vector<TDdeCommand> commands{{"left over", {}}};
    EXPECT_EQ(ParseDdeCommands(c.text, commands), c.parses);
    EXPECT_TRUE(Same(commands, c.commands));
}

// Blanks around an argument are dropped, but an empty argument holds its position:
// "x.exe,,icon.exe , 2" gives four, the second empty. Quotes are removed, and the commas and
// parentheses inside them are plain text. "[Reload()]" has no arguments, not one empty one. In the
// last case the first command is well formed, yet nothing of it comes back.
INSTANTIATE_TEST_SUITE_P(
    Cases, DdeCommandParsing,
    testing::Values(
        ParseCase{"InstallersCreateGroup",
                  "[CreateGroup(Varnock)]",
                  true,
                  {{"CreateGroup", {"Varnock"}}}},
        ParseCase{"InstallersAddItem",
                  "[AddItem(C:\\VARNOCK\\varnock.exe, Varnock)]",
                  true,
                  {{"AddItem", {"C:\\VARNOCK\\varnock.exe", "Varnock"}}}},
        ParseCase{"SeveralInOneString",
                  " [CreateGroup(A)] [ShowGroup(A, 1)]\r\n",
                  true,
                  {{"CreateGroup", {"A"}}, {"ShowGroup", {"A", "1"}}}},
        ParseCase{"QuotesHoldCommasAndParentheses",
                  "[AddItem(\"C:\\A B\\x.exe\", \"Tools, (old)\")]",
                  true,
                  {{"AddItem", {"C:\\A B\\x.exe", "Tools, (old)"}}}},
        ParseCase{"EmptyArgumentsKeepTheirPlace",
                  "[AddItem(x.exe,,icon.exe , 2)]",
                  true,
                  {{"AddItem", {"x.exe", "", "icon.exe", "2"}}}},
        ParseCase{"NoArguments", "[Reload][Reload()]", true, {{"Reload", {}}, {"Reload", {}}}},
        ParseCase{"NothingAtAll", "", false, {}},
        ParseCase{"MissingBracket", "[CreateGroup(Varnock)", false, {}},
        ParseCase{"MissingParenthesis", "[CreateGroup(Varnock]", false, {}},
        ParseCase{"TextBetweenCommands", "[CreateGroup(A)] and [ShowGroup(A)]", false, {}},
        ParseCase{"UnclosedQuote", "[CreateGroup(\"Varnock)]", false, {}},
        ParseCase{"NoName", "[(Varnock)]", false, {}},
        ParseCase{"ABadCommandSpoilsAll", "[CreateGroup(A)][AddItem(x.exe, a(b))]", false, {}}));

}  // namespace
