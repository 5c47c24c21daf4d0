// The optimizer's findings in an initialization file, and the file that cleaning leaves.
#include "ini_cleanup.h"

#include <gtest/gtest.h>

namespace {

// One file taken through the whole cleanup: what is found in it and the bytes that are left. A
// case without findings repeats its text as cleaned.
struct CleanupCase {
    const char* name;
    std::string text;                   // the file's bytes
    std::vector<std::string> findings;  // as the optimizer lists them, for a file named F
    std::string cleaned;
};

void PrintTo(const CleanupCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniCleanup : public testing::TestWithParam<CleanupCase> {};

TEST_P(IniCleanup, FindsAndRemoves)
{
    const CleanupCase& c = GetParam();
    TIniText ini = SplitIniText(c.text);
    // Splitting and joining must give back the same bytes before anything is removed; otherwise a
    // difference in the cleaned text could come from the split rather than from the removal.
    EXPECT_EQ(JoinIniText(ini), c.text);
    std::vector<TFinding> findings = FindRedundantLines(ini);
    std::vector<std::string> described;
    // The findings are compared as the sentences the user sees, which covers the section, the line
    // number and the quoted text at once. Line numbers count from 1 in the uncleaned file.
    for (const TFinding& finding : findings)
        described.push_back(DescribeFinding("F", ini, finding));
    EXPECT_EQ(described, c.findings);
    // The findings refer to lines of this same ini, so both are passed together.
    EXPECT_EQ(JoinIniText(RemoveFindings(ini, findings)), c.cleaned);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniCleanup,
    testing::Values(
        CleanupCase{"NothingToClean", "[a]\nx=1\n\n[b]\nx=1\n", {}, "[a]\nx=1\n\n[b]\nx=1\n"},
        CleanupCase{"EmptyFile", "", {}, ""},
        CleanupCase{"LaterRepeatsGo",
                    "[a]\nx=1\ny=2\nx=1\nx=1\n",
                    {"F  [a]  line 4: repeated \"x=1\"", "F  [a]  line 5: repeated \"x=1\""},
                    "[a]\nx=1\ny=2\n"},
        CleanupCase{"CaseAndBlanksMakeLinesDiffer",
                    "[a]\nx=1\nX=1\nx=1 \n x=1\n",
                    {},
                    "[a]\nx=1\nX=1\nx=1 \n x=1\n"},
        CleanupCase{
            "SameHeadingTwiceIsTwoSections", "[a]\nx=1\n[a]\nx=1\n", {}, "[a]\nx=1\n[a]\nx=1\n"},
        CleanupCase{"EmptyLinesNeverRepeat", "[a]\nx\n\n  \n\ny\n", {}, "[a]\nx\n\n  \n\ny\n"},
        CleanupCase{"LinesBeforeTheFirstHeading",
                    "; note\n; note\n\n[a]\nx\n",
                    {"F  (before the first section)  line 2: repeated \"; note\""},
                    "; note\n\n[a]\nx\n"},
        CleanupCase{"EmptySectionGoesWithItsEmptyLines",
                    "[a]\nx\n\n[empty]\n\n \n[b]\ny\n",
                    {"F  [empty]  line 4: empty section"},
                    "[a]\nx\n\n[b]\ny\n"},
        CleanupCase{
            "IndentedHeading", "  [a]\n\n[b]\ny\n", {"F  [a]  line 1: empty section"}, "[b]\ny\n"},
        CleanupCase{"CommentKeepsASectionFromBeingEmpty", "[a]\n; later\n", {}, "[a]\n; later\n"},
        CleanupCase{"OnlyAnEmptySection", "[a]\n", {"F  [a]  line 1: empty section"}, ""},
        CleanupCase{"LastLineWithoutLineEndRemoved",
                    "[a]\nx\n[b]",
                    {"F  [b]  line 3: empty section"},
                    "[a]\nx\n"},
        CleanupCase{"RepeatedLastLineWithoutLineEnd",
                    "[a]\nx\nx",
                    {"F  [a]  line 3: repeated \"x\""},
                    "[a]\nx\n"},
        CleanupCase{"LastLineWithoutLineEndKept",
                    "[a]\nx\nx\ny",
                    {"F  [a]  line 3: repeated \"x\""},
                    "[a]\nx\ny"},
        // Every line that stays keeps its own line end; what follows a Ctrl-Z stays as it is.
        CleanupCase{"CrLfLineEndsKept",
                    "[a]\r\nx=1\r\nx=1\r\n[b]\r\ny\r\n",
                    {"F  [a]  line 3: repeated \"x=1\""},
                    "[a]\r\nx=1\r\n[b]\r\ny\r\n"},
        CleanupCase{"MixedLineEndsKept",
                    "[a]\nx=1\r\nx=1\n[e]\r\n\n[b]\ny\r\n",
                    {"F  [a]  line 3: repeated \"x=1\"", "F  [e]  line 4: empty section"},
                    "[a]\nx=1\r\n[b]\ny\r\n"},
        CleanupCase{"TextAfterCtrlZKept",
                    "[a]\r\nx\r\nx\r\n\x1a[b]\r\ny\r\ny\r\n",
                    {"F  [a]  line 3: repeated \"x\""},
                    "[a]\r\nx\r\n\x1a[b]\r\ny\r\ny\r\n"},
        CleanupCase{"CtrlZInALine",
                    "[a]\nx\nx\x1a\nx\n",
                    {"F  [a]  line 3: repeated \"x\""},
                    "[a]\nx\n\x1a\nx\n"},
        CleanupCase{"NulKept",
                    std::string("[a]\n\0=1\n\0=1\n", 13),
                    {"F  [a]  line 3: repeated \" =1\""},
                    std::string("[a]\n\0=1\n", 9)},
        CleanupCase{"CodePage1252Bytes",
                    "[Caf\xe9]\nv=\x80\nv=\x80\n",
                    {"F  [Caf\xe9]  line 3: repeated \"v=\x80\""},
                    "[Caf\xe9]\nv=\x80\n"}),
    [](const testing::TestParamInfo<CleanupCase>& info) { return info.param.name; });

// A CR alone may end a line or belong to one: such a file is not cleaned at all.
TEST(IniCleanupLineEnds, CrAloneLeavesTheLinesUntold)
{
    EXPECT_FALSE(SplitIniText("[a]\rx=1\rx=1\r").linesTold);
    // A single lone CR is enough, even when the other lines end in CR LF.
    EXPECT_FALSE(SplitIniText("[a]\r\nx=1\rx=1\r\n").linesTold);
    // Here the lone CR stands after the Ctrl-Z, in the part that is not split into lines, so it
    // raises no doubt.
    EXPECT_TRUE(SplitIniText("[a]\r\nx=1\n\x1a\r").linesTold);
}

}  // namespace
