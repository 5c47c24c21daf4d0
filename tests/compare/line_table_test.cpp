// The line table: which lines it holds, asked in any order, across the ends of its chunks.
#include "line_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(LineTableTest, HoldsExactlyTheLinesAdded)
{
    TLineTable table;
    EXPECT_FALSE(table.Holds("a\n"));  // an empty table
    for (const char* line : {"[windows]\n", "Beep=yes\n", "a\n", "Beep=yes\n", "last"})
        table.Add(line);
    EXPECT_EQ(table.Count(), 5u);
    struct Question {
        const char* line;
        bool held;
    };
    const Question questions[] = {
        {"Beep=yes\n", true}, {"[windows]\n", true}, {"last", true},        {"a\n", true},
        {"a", false},         {"last\n", false},     {"beep=yes\n", false}, {"[WINDOWS]\n", false},
        {"Beep=yes", false},  {"Beep=yes\n", true},  {"Beep=yes\n", true},  {"b\n", false},
    };
    for (const Question& question : questions)
        EXPECT_EQ(table.Holds(question.line), question.held) << question.line;

    table.Clear();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_FALSE(table.Holds("a\n"));
    table.Add("a\n");
    EXPECT_TRUE(table.Holds("a\n"));
}

// A table emptied for the next file keeps its memory and nothing of the lines it held.
TEST(LineTableTest, EmptiedForTheNextFile)
{
    TLineTable table;
    std::vector<std::string> before;
    for (int i = 0; i < 30000; ++i)
        before.push_back("line " + std::to_string(i) + std::string(100, '.') + "\n");
    for (const auto& line : before)
        table.Add(line);
    ASSERT_TRUE(table.Holds(before[5]));  // builds the index
    table.Empty();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_FALSE(table.Holds(before[0]));
    for (const char* line : {"line 1\n", "line 0\n", "line 2\n"})
        table.Add(line);
    EXPECT_EQ(table.Count(), 3u);
    EXPECT_TRUE(table.Holds("line 1\n"));
    EXPECT_TRUE(table.Holds("line 0\n"));
    for (const auto& line : before)
        ASSERT_FALSE(table.Holds(line)) << line;
    EXPECT_TRUE(table.Holds("line 2\n"));
}

// Every line is found whatever the order of the questions: in the order added, which follows
// the table's lines, and backwards, which takes the index; so are lines added after a question.
TEST(LineTableTest, AnyOrderOfQuestions)
{
    TLineTable table;
    std::vector<std::string> lines;
    for (int i = 0; i < 50000; ++i)
        lines.push_back("key" + std::to_string(i % 40000) + "=" +
                        std::string(static_cast<std::size_t>(i % 97), 'v') + "\n");
    for (const auto& line : lines)
        table.Add(line);
    for (const auto& line : lines)
        ASSERT_TRUE(table.Holds(line)) << line;
    EXPECT_FALSE(table.Holds("key1=\n"));
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        ASSERT_TRUE(table.Holds(*line)) << *line;
    EXPECT_FALSE(table.Holds("key50000=\n"));
    table.Add("key50000=\n");
    EXPECT_TRUE(table.Holds("key50000=\n"));
    EXPECT_TRUE(table.Holds(lines[7]));
}

// A chunk ends where the next line and the end mark after it (a length of 0) do not fit:
// exactly at its end, or with one to four bytes to spare. The lines on both sides are found
// in order and out of it.
TEST(LineTableTest, LinesAroundTheEndOfAChunk)
{
    constexpr std::size_t kRecord = 2;                               // the length before each line
    constexpr std::size_t kRoom = TLineTable::kChunkSize - kRecord;  // less the end mark
    for (std::size_t spare : {0u, 1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(spare);
        std::vector<std::string> lines;
        std::size_t used = 0;
        for (int i = 0; used + 2 * (kRecord + 1000) + spare <= kRoom; ++i) {
            lines.push_back(std::to_string(i) + std::string(1000 - std::to_string(i).size(), 'x'));
            used += kRecord + 1000;
        }
        const std::size_t last = kRoom - used - spare - kRecord;
        lines.push_back(std::string(last, 'y'));
        lines.push_back(std::string(spare + 1, 'z'));  // never fits in what is left
        lines.push_back("after");
        lines.push_back(std::string(TLineTable::kLongestLine, 'L'));
        lines.push_back("end");
        TLineTable table;
        for (const auto& line : lines)
            table.Add(line);
        for (const auto& line : lines)
            ASSERT_TRUE(table.Holds(line)) << line.substr(0, 8);
        EXPECT_FALSE(table.Holds("missing"));
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            ASSERT_TRUE(table.Holds(*line)) << line->substr(0, 8);
        EXPECT_FALSE(table.Holds(std::string(spare + 2, 'z')));
    }
}

// Ask answers at once what the lines in order answer, and leaves the rest for HoldsEach,
// which looks through every line for a few questions and takes the index for many.
TEST(LineTableTest, AskThenHoldsEach)
{
    using TAnswer = TLineTable::TAnswer;
    TLineTable table;
    std::vector<std::string> lines;
    for (int i = 0; i < 40000; ++i)
        lines.push_back("key" + std::to_string(i) + "=" +
                        std::string(static_cast<std::size_t>(i % 50), 'v') + "\n");
    // A line that agrees with the question below in its length and its first, middle and last
    // eight bytes.
    const std::string twin = "AAAAAAAAxxYxxxxxBBBBBBBBzzzzzzzzCCCCCCCC";
    lines.push_back(twin);
    for (const auto& line : lines)
        table.Add(line);
    for (const auto& line : lines)
        ASSERT_EQ(table.Ask(line), TAnswer::Held) << line;
    EXPECT_EQ(table.Ask("missing\n"), TAnswer::Later);
    EXPECT_EQ(table.Ask(lines[5]), TAnswer::Later);  // far behind the last line found

    const std::vector<std::string_view> few = {
        lines[7], "missing\n", lines[39999],  "AAAAAAAAxxZxxxxxBBBBBBBBzzzzzzzzCCCCCCCC",
        twin,     lines[7],    "key7=vvvvvvv"};
    bool held[7];
    table.HoldsEach(few, held);
    EXPECT_EQ(std::vector<bool>(held, held + 7),
              (std::vector<bool>{true, false, true, false, true, true, false}));

    std::vector<std::string_view> many(lines.rbegin(), lines.rend());
    many.push_back("key40000=\n");
    auto answers = std::make_unique<bool[]>(many.size());
    table.HoldsEach(many, {answers.get(), many.size()});
    for (std::size_t i = 0; i + 1 < many.size(); ++i)
        ASSERT_TRUE(answers[i]) << many[i];
    EXPECT_FALSE(answers[many.size() - 1]);

    // Once many questions in a row have missed the order, Ask answers every question itself.
    TLineTable other;
    for (const auto& line : lines)
        other.Add(line);
    TAnswer answer = TAnswer::Later;
    for (int i = 0; i < 1000 && answer == TAnswer::Later; ++i)
        answer = other.Ask("gone " + std::to_string(i));
    EXPECT_EQ(answer, TAnswer::NotHeld);
    EXPECT_EQ(other.Ask(lines[30000]), TAnswer::Held);
    EXPECT_EQ(other.Ask(lines[100]), TAnswer::Held);
    EXPECT_EQ(other.Ask("gone\n"), TAnswer::NotHeld);
}

}  // namespace
