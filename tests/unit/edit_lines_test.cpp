// The lines of a multiline edit's text: where each lies, what a display shows of it, and the
// bytes that typing into some of them replaces.
#include "user/controls/edit_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LinesCase {
    std::string text;
    std::vector<std::string> lines;
};

class EditLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(EditLines, SplitAtLineEndsWithTheCrBeforeLfTakenAway)
{
    plat::TextLines lines;
    lines.Index(GetParam().text);
    ASSERT_EQ(lines.Count(), GetParam().lines.size());
    for (std::size_t i = 0; i < lines.Count(); ++i)
        EXPECT_EQ(lines.Line(GetParam().text, i), GetParam().lines[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Table, EditLines,
                         ::testing::Values(LinesCase{"", {""}}, LinesCase{"one", {"one"}},
                                           LinesCase{"a\r\nb\r\n", {"a", "b", ""}},
                                           LinesCase{"a\nb", {"a", "b"}},
                                           LinesCase{"\r\n\r\n", {"", "", ""}},
                                           // A CR that is no part of a line end stays in its line.
                                           LinesCase{"a\rb\r\r\nc\r", {"a\rb\r", "c\r"}}));

TEST(EditLinesSpan, CoversTheLinesWithoutTheLastLineEnd)
{
    const std::string text = "zero\r\none\r\ntwo\r\nthree";
    plat::TextLines lines;
    lines.Index(text);
    auto span = [&](std::size_t first, std::size_t count) {
        auto [start, end] = lines.Span(text, first, count);
        return text.substr(start, end - start);
    };
    EXPECT_EQ(span(0, 1), "zero");
    EXPECT_EQ(span(1, 2), "one\r\ntwo");
    EXPECT_EQ(span(2, 2), "two\r\nthree");
    EXPECT_EQ(span(0, 4), text);
    // Replacing a span with new lines keeps the line ends round it.
    auto [start, end] = lines.Span(text, 1, 2);
    EXPECT_EQ(text.substr(0, start) + "ONE\r\nnew\r\nTWO" + text.substr(end),
              "zero\r\nONE\r\nnew\r\nTWO\r\nthree");
}

TEST(EditLinesCrLf, LineFeedsBecomeCrLfOnce)
{
    EXPECT_EQ(plat::WithCrLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(plat::WithCrLf("\n\n"), "\r\n\r\n");
    EXPECT_EQ(plat::WithCrLf("no line end"), "no line end");
}

}  // namespace
