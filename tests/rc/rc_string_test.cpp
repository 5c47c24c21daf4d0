// Texts: escapes as Windows' rc reads them, and the conversion from the script's UTF-8 to the
// code page 1252 that programs see.
#include "cp1252.h"
#include "rc_test_support.h"

namespace rc::test {
namespace {

// Checks how a quoted literal in a script becomes the bytes a program sees. Table rows are placed
// after CAPTION in a small dialog and read back as its caption, so escapes and the code page
// conversion are tested together. The error tests use a full script to check line and message, and
// the last test calls Utf8ToCp1252 directly.
struct StringCase {
    const char* literal;  // as written in the script, quotes included
    std::string bytes;    // what the program sees
};

class RcString : public ::testing::TestWithParam<StringCase> {};

TEST_P(RcString, BecomesTheseBytes)
{
    const StringCase& c = GetParam();
    EXPECT_EQ(parseDialog(std::string("CAPTION ") + c.literal).caption, c.bytes) << c.literal;
}

// A quote can be written as \" or doubled, so four quotes in a row are a string of one. In
// C:\WINDOWS the \W is no known escape and keeps its backslash.
INSTANTIATE_TEST_SUITE_P(
    Table, RcString,
    ::testing::Values(
        StringCase{R"("")", ""}, StringCase{R"("Varnock©")", "Varnock\xA9"},
        StringCase{R"("a\nb")", "a\nb"}, StringCase{R"("a\tb")", "a\tb"},
        StringCase{R"("back\\slash")", "back\\slash"}, StringCase{R"("say \"hi\"")", "say \"hi\""},
        StringCase{R"("say ""hi""")", "say \"hi\""}, StringCase{R"("""")", "\""},
        StringCase{R"("C:\WINDOWS\SYSTEM")", "C:\\WINDOWS\\SYSTEM"},  // unknown escapes stay
        StringCase{R"("ends with \\")", "ends with \\"},
        StringCase{R"("// not a comment /* */")", "// not a comment /* */"},
        StringCase{R"("€ – — ™ “quoted” Ÿ")", "\x80 \x96 \x97 \x99 \x93quoted\x94 \x9F"},
        StringCase{R"("é ü ß ÿ")", "\xE9 \xFC \xDF \xFF"}));

TEST(RcString, CharacterWithoutCp1252FormIsAnErrorOnItsLine)
{
    // The three bytes are valid UTF-8; only the code page has no place for the character.
    const outcome::Error d =
        parseError("D DIALOG 0, 0, 1, 1\nCAPTION \"star \xE2\x98\x85\"\nBEGIN END\n");
    EXPECT_EQ(d.line, 2);
    EXPECT_NE(d.message.find("U+2605"), std::string::npos) << d.message;
}

TEST(RcString, InvalidUtf8IsAnError)
{
    const outcome::Error d = parseError("D DIALOG 0, 0, 1, 1 CAPTION \"\xA9\" BEGIN END\n");
    EXPECT_EQ(d.line, 1);
    EXPECT_NE(d.message.find("UTF-8"), std::string::npos) << d.message;
}

TEST(RcCp1252, RejectsWhatTheCodePageLacks)
{
    // In order: two code points the page leaves unassigned, the neighbour of the euro sign, a
    // character beyond 16 bits, an overlong slash and a surrogate.
    for (const char* text :
         {"\xC2\x81", "\xC2\x9D", "\xE2\x82\xAD", "\xF0\x9F\x98\x80", "\xC0\xAF", "\xED\xA0\x80"}) {
        EXPECT_FALSE(Utf8ToCp1252(text)) << "accepted bytes of " << text;
    }
}

}  // namespace
}  // namespace rc::test
