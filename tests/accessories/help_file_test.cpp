// Reading WinHelp's help files: the topics and their text as the window shows them, and the
// files it refuses.
#include "help_file.h"

#include <gtest/gtest.h>

namespace {

// A comment and an empty line may come before #help, and the blanks around a title are not part of
// it. The input uses CR LF throughout, whereas the body cases below use bare line feeds.
TEST(HelpFile, ReadsTitleTopicsAndBodies)
{
    THelpFile help;
    std::string error;
    ASSERT_TRUE(
        ParseHelpFile("# made by hand\r\n\r\n#help  Varnock Help \r\n"
                      "#topic Contents\r\nFirst topic.\r\n"
                      "#topic   Backup\r\nTakes the set.\r\n",
                      help, &error))
        << error;
    EXPECT_EQ(help.title, "Varnock Help");
    // ASSERT rather than EXPECT, because the lines below index the topics and must not run when
    // there are fewer than two.
    ASSERT_EQ(help.topics.size(), 2u);
    EXPECT_EQ(help.topics[0].title, "Contents");
    EXPECT_EQ(help.topics[0].text, "First topic.");
    EXPECT_EQ(help.topics[1].title, "Backup");
    EXPECT_EQ(help.topics[1].text, "Takes the set.");
}

struct BodyCase {
    const char* name;
    const char* body;      // the lines after "#topic T", line feeds only
    const char* expected;  // the text the window shows
};

// Failure messages show the case's name instead of the bytes of the structure.
void PrintTo(const BodyCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpBody : public testing::TestWithParam<BodyCase> {};

TEST_P(HelpBody, IsLaidOutForTheWindow)
{
    THelpFile help;
    std::string error;
    // The two fixed lines make any body a valid file with a single topic, so a case fails over its
    // body and not over its headings.
    std::string text = std::string("#help H\n#topic T\n") + GetParam().body;
    ASSERT_TRUE(ParseHelpFile(text, help, &error)) << error;
    EXPECT_EQ(help.topics[0].text, GetParam().expected);
}

// Lines of a paragraph are joined by one blank after their trailing blanks go: "one", "two  ",
// "three" gives "one two three". A run of empty lines counts as one break, so three of them still
// give a single "\r\n\r\n". A line that starts with a blank or a tab keeps its indent and its own
// line, and the text after it starts on a new line too. A comment between two lines does not end
// their paragraph. Bytes above 0x7F pass through without conversion to UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpBody,
    testing::Values(BodyCase{"LinesJoinIntoAParagraph", "one\ntwo  \nthree\n", "one two three"},
                    BodyCase{"EmptyLineEndsAParagraph", "one\n\n\n\ntwo\n", "one\r\n\r\ntwo"},
                    BodyCase{"IndentedLinesStandAlone", "List:\n  a\n\tb\nafter\n",
                             "List:\r\n  a\r\n\tb\r\nafter"},
                    BodyCase{"EmptyLinesAtTheEndsDropped", "\n\nbody\n\n\n", "body"},
                    BodyCase{"DoubledHashIsText", "##1 is first\n", "#1 is first"},
                    BodyCase{"CommentsLeaveNoTrace", "one\n# a note\n#\ntwo\n", "one two"},
                    BodyCase{"EmptyBody", "", ""},
                    BodyCase{"LastLineWithoutLineEnd", "one\ntwo", "one two"},
                    BodyCase{"CodePage1252Untouched", "caf\xe9 \xa9\n", "caf\xe9 \xa9"}),
    [](const testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

// The error is compared as a whole string, so rewording a message in the parser means changing its
// case here.
struct RefusedCase {
    const char* name;
    std::string text;
    const char* error;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedHelpFile : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedHelpFile, IsRefusedWithItsReason)
{
    THelpFile help;
    // A title set beforehand shows that a refused file leaves the caller's title as it was, even
    // when its own #help line was valid.
    help.title = "kept";
    std::string error;
    EXPECT_FALSE(ParseHelpFile(GetParam().text, help, &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(help.title, "kept");
}

std::string ManyTopics(int count)
{
    std::string text = "#help H\n";
    for (int i = 0; i < count; ++i)
        text += "#topic T" + std::to_string(i) + "\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedHelpFile,
    testing::Values(RefusedCase{"Empty", "", "a help file starts with #help and its title"},
                    RefusedCase{"PlainText", "Some notes.\n",
                                "line 1: a help file starts with #help and its title"},
                    RefusedCase{"HelpAsAPrefix", "#helpful\n",
                                "line 1: a help file starts with #help and its title"},
                    RefusedCase{"NoTitle", "#help\n", "line 1: the title is missing or too long"},
                    RefusedCase{"LongTitle", "#help " + std::string(80, 'x') + "\n",
                                "line 1: the title is missing or too long"},
                    RefusedCase{"NoTopics", "#help H\n\n", "the file has no topics"},
                    RefusedCase{"TextBeforeTopics", "#help H\nstray\n#topic T\n",
                                "line 2: text before the first #topic"},
                    RefusedCase{"TopicWithoutTitle", "#help H\n#topic \n",
                                "line 2: the topic's title is missing or too long"},
                    RefusedCase{"SameTitleTwice", "#help H\n#topic Backup\n#topic BACKUP\n",
                                "line 3: a second topic titled \"BACKUP\""},
                    RefusedCase{"UnknownDirective", "#help H\n#topic T\n#see Other\n",
                                "line 3: unknown directive #see"},
                    RefusedCase{"TooManyTopics", ManyTopics(201), "line 202: more than 200 topics"},
                    RefusedCase{"TooLarge", "#help H\n#topic T\n" + std::string(0x10000, 'x'),
                                "the file is larger than 64 KB"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// The other side of the limit: with TooManyTopics above, this pins it at exactly 200.
TEST(HelpFile, TwoHundredTopicsAreAllowed)
{
    THelpFile help;
    std::string error;
    EXPECT_TRUE(ParseHelpFile(ManyTopics(200), help, &error)) << error;
    EXPECT_EQ(help.topics.size(), 200u);
}

}  // namespace
