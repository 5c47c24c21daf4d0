// The fingerprint by which the page tells a changed window from one left as it was: a change
// it missed would leave a stale window on the screen.
#include "display/web/text_fingerprint.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using session::TextFingerprint;

TEST(TextFingerprint, IsSixteenHexDigitsAndTheSameForTheSameText)
{
    std::string text = R"({"handle":4660,"class":"Button","text":"&OK","rect":[10,20,30,40]})";
    std::string print = TextFingerprint(text);
    ASSERT_EQ(print.size(), 16u);
    EXPECT_EQ(print.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(TextFingerprint(std::string(text)), print);
}

TEST(TextFingerprint, EveryOneBitChangeAndEveryLengthGetsItsOwnPrint)
{
    // A 41-byte text (five whole words and a tail): each of its bits flipped in turn, and
    // zero bytes of every length up to three words (the tail is padded with zeros).
    const std::string text = R"({"text":"Invalid path","enabled":false,1})";
    std::set<std::string> prints{TextFingerprint(text)};
    std::size_t made = 1;
    for (std::size_t byte = 0; byte < text.size(); ++byte)
        for (int bit = 0; bit < 8; ++bit) {
            std::string changed = text;
            changed[byte] = static_cast<char>(changed[byte] ^ (1 << bit));
            prints.insert(TextFingerprint(changed));
            ++made;
        }
    for (std::size_t length = 0; length <= 24; ++length, ++made)
        prints.insert(TextFingerprint(std::string(length, '\0')));
    // Two windows that trade places in a text must not hash alike either.
    prints.insert(TextFingerprint("AAAAAAAABBBBBBBB"));
    prints.insert(TextFingerprint("BBBBBBBBAAAAAAAA"));
    made += 2;
    EXPECT_EQ(prints.size(), made);
}

}  // namespace
