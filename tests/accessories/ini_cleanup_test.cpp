// The optimizer's findings in an initialization file, and the file that cleaning leaves.
#include <gtest/gtest.h>

#include "ini_cleanup.h"

namespace {

struct CleanupCase {
    const char* name;
    std::string text;                   // as the text-mode stream reads it
    std::vector<std::string> findings;  // as the optimizer lists them, for a file named F
    std::string cleaned;
};

void PrintTo(const CleanupCase& c, std::ostream* os) { *os << c.name; }

class IniCleanup : public testing::TestWithParam<CleanupCase> {};

TEST_P(IniCleanup, FindsAndRemoves) {
    const CleanupCase& c = GetParam();
    TIniText ini = SplitIniText(c.text);
    EXPECT_EQ(JoinIniText(ini), c.text);
    std::vector<TFinding> findings = FindRedundantLines(ini);
    std::vector<std::string> described;
    for (const TFinding& finding : findings) described.push_back(DescribeFinding("F", ini, finding));
    EXPECT_EQ(described, c.findings);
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
        CleanupCase{"CaseAndBlanksMakeLinesDiffer", "[a]\nx=1\nX=1\nx=1 \n x=1\n", {}, "[a]\nx=1\nX=1\nx=1 \n x=1\n"},
        CleanupCase{"SameHeadingTwiceIsTwoSections", "[a]\nx=1\n[a]\nx=1\n", {}, "[a]\nx=1\n[a]\nx=1\n"},
        CleanupCase{"EmptyLinesNeverRepeat", "[a]\nx\n\n  \n\ny\n", {}, "[a]\nx\n\n  \n\ny\n"},
        CleanupCase{"LinesBeforeTheFirstHeading",
                    "; note\n; note\n\n[a]\nx\n",
                    {"F  (before the first section)  line 2: repeated \"; note\""},
                    "; note\n\n[a]\nx\n"},
        CleanupCase{"EmptySectionGoesWithItsEmptyLines",
                    "[a]\nx\n\n[empty]\n\n \n[b]\ny\n",
                    {"F  [empty]  line 4: empty section"},
                    "[a]\nx\n\n[b]\ny\n"},
        CleanupCase{"IndentedHeading", "  [a]\n\n[b]\ny\n", {"F  [a]  line 1: empty section"}, "[b]\ny\n"},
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
        CleanupCase{"LastLineWithoutLineEndKept", "[a]\nx\nx\ny", {"F  [a]  line 3: repeated \"x\""}, "[a]\nx\ny"},
        CleanupCase{"CodePage1252Bytes",
                    "[Caf\xe9]\nv=\x80\nv=\x80\n",
                    {"F  [Caf\xe9]  line 3: repeated \"v=\x80\""},
                    "[Caf\xe9]\nv=\x80\n"}),
    [](const testing::TestParamInfo<CleanupCase>& info) { return info.param.name; });

}  // namespace
