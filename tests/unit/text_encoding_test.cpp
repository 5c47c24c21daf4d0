/*
 * Quotes code page 1252 texts into UTF-8 and reads them back to the same bytes with nothing left
 * over, then checks that text which is cut off, unterminated or beyond the code page yields no
 * value.
 */
#include "display/text_encoding.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(TextEncoding, QuotedTextsReadPlainly)
{
    struct Case {
        std::string ansi;
        std::string quoted;
    };
    // Two backslashes before b are written as three: the first is doubled because a backslash
    // follows it, the second stands alone. Reading back joins the first pair and keeps the third.
    const Case cases[] = {
        {"C:\\VARNOCK", "\"C:\\VARNOCK\""},
        {"C:\\", "\"C:\\\\\""},
        {"C:\\new", "\"C:\\\\new\""},
        {"a\\\\b", "\"a\\\\\\b\""},
        {"line one\nline two", "\"line one\\nline two\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"tab\there", "\"tab\\x09here\""},
        {"Varnock\xA9", "\"Varnock\xC2\xA9\""},
        {"\x80uro", "\"\xE2\x82\xACuro\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteAnsi(c.ansi), c.quoted) << c.ansi;
        std::string_view in = c.quoted;
        auto back = UnquoteToAnsi(in);
        ASSERT_TRUE(back.has_value()) << c.quoted;
        EXPECT_EQ(*back, c.ansi) << c.quoted;
        EXPECT_TRUE(in.empty());
    }
}

TEST(TextEncoding, RefusesWhatCodePage1252CannotCarry)
{
    EXPECT_FALSE(Utf8ToAnsi("\xE2\x98\x83").has_value());  // a snowman
    EXPECT_FALSE(Utf8ToAnsi("\xC3").has_value());          // a cut sequence
    std::string_view unterminated = "\"no end";
    EXPECT_FALSE(UnquoteToAnsi(unterminated).has_value());
}

}  // namespace
}  // namespace plat
