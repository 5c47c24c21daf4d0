// The JSON text that the web display writes its screens with: commas and nesting, numbers of
// every width, and texts escaped as JSON wants them, with bytes that are no UTF-8 replaced.
#include "display/web/json_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using session::JsonText;

TEST(JsonText, NestsObjectsAndArraysWithTheirCommas)
{
    JsonText out;
    out.BeginObject();
    out.Member("a", 1);
    out.Key("list");
    out.BeginArray();
    out.BeginArray();
    out.EndArray();
    out.BeginObject();
    out.EndObject();
    out.Number(std::numeric_limits<std::uint64_t>::max());
    out.Number(std::numeric_limits<std::int64_t>::min());
    out.Bool(false);
    out.EndArray();
    out.Key("raw");
    out.Raw("{\"x\":[]}");
    out.Member("yes", true);
    out.Member("empty", "");
    out.EndObject();
    EXPECT_EQ(out.Text(),
              "{\"a\":1,\"list\":[[],{},18446744073709551615,-9223372036854775808,false],\"raw\":{"
              "\"x\":[]},"
              "\"yes\":true,\"empty\":\"\"}");
}

TEST(JsonText, EscapesTextsAndReplacesBytesThatAreNoUtf8)
{
    struct Case {
        std::string text;
        std::string json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"quote \" and \\", "\"quote \\\" and \\\\\""},
        {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {std::string("\x01\x1f\0", 3), "\"\\u0001\\u001f\\u0000\""},
        {"\x7f", "\"\x7f\""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        // A lone byte of the upper half (an ANSI text never converted), a sequence cut short, an
        // overlong form, a surrogate and a lead byte beyond U+10FFFF.
        {"a\xE9z", "\"a\xEF\xBF\xBDz\""},
        {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xF5\x80\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        JsonText out;
        out.String(c.text);
        EXPECT_EQ(out.Text(), c.json) << c.text;
    }
}

}  // namespace
