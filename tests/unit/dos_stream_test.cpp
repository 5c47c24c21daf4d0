// Buffered streams: text mode as the run-time library of the era has it, binary mode, the
// open modes, and the read-only rule.
#include "dos/stream.h"
#include "dos_test_machine.h"

#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace {

using dos_test::ReadHostFile;
using dos_test::TempMachine;
using dos_test::WriteHostFile;

// Tests put their input in place with WriteHostFile and look at results with ReadHostFile, so a
// mistake made alike in reading and writing streams cannot cancel itself out.
class DosStreamTest : public ::testing::Test {
protected:
    TempMachine machine = TempMachine::Bare();
};

// size is both the buffer's length and the limit handed to fgets, so a line longer than size - 1
// becomes several entries. A file that does not open gives an empty list, the same as an empty
// file.
std::vector<std::string> ReadLines(const char* path, int size, const char* mode = "rt")
{
    std::vector<std::string> lines;
    dos::FILE* file = dos::fopen(path, mode);
    if (!file)
        return lines;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    while (dos::fgets(buffer.data(), size, file))
        lines.emplace_back(buffer.data());
    dos::fclose(file);
    return lines;
}

// The same through fgets_each.
std::vector<std::string> ReadLinesEach(const char* path, int size, const char* mode)
{
    std::vector<std::string> lines;
    dos::FILE* file = dos::fopen(path, mode);
    if (!file)
        return lines;
    // The lambda has no captures, so it can serve as a plain function pointer; the list travels
    // through the context argument instead.
    dos::fgets_each(
        file, size,
        [](void* context, const char* line, std::size_t length) {
            // The line comes both counted and ended by a zero byte, so the two must agree; input
            // holding zero bytes would not fit this check.
            EXPECT_EQ(std::strlen(line), length);
            static_cast<std::vector<std::string>*>(context)->emplace_back(line, length);
            return true;
        },
        &lines);
    dos::fclose(file);
    return lines;
}

TEST_F(DosStreamTest, TextModeWritesCrLfAndReadsItBack)
{
    dos::FILE* file = dos::fopen("C:\\OUT.TXT", "wt");
    ASSERT_NE(file, nullptr);
    // The count is that of the characters given, five letters and the line feed; the carriage
    // return added on the way out is not counted.
    EXPECT_EQ(dos::fprintf(file, "%s\n", "first"), 6);
    EXPECT_EQ(dos::fputs("second\nthird", file), 0);
    EXPECT_EQ(dos::fputc('\n', file), '\n');
    EXPECT_EQ(dos::fclose(file), 0);
    EXPECT_EQ(ReadHostFile(machine.C("OUT.TXT")), "first\r\nsecond\r\nthird\r\n");
    EXPECT_EQ(ReadLines("C:\\OUT.TXT", 100),
              (std::vector<std::string>{"first\n", "second\n", "third\n"}));

    // Binary mode sees the bytes as they are, both ways.
    file = dos::fopen("C:\\OUT.TXT", "rb");
    ASSERT_NE(file, nullptr);
    char bytes[32] = {};
    // Asks for 32 bytes and gets 7 + 8 + 7 = 22. The zeroed array ends the text for the
    // comparison, and the short read sets the end-of-file mark.
    EXPECT_EQ(dos::fread(bytes, 1, sizeof bytes, file), 22u);
    EXPECT_EQ(std::string(bytes), "first\r\nsecond\r\nthird\r\n");
    EXPECT_EQ(dos::feof(file), 1);
    dos::fclose(file);
    file = dos::fopen("C:\\BIN.DAT", "wb");
    // The literal is split because \x1Ac would be read as one hexadecimal escape. Its five bytes
    // go out unchanged: no carriage return before the line feed, and Ctrl-Z is plain data.
    dos::fwrite(
        "a\nb\x1A"
        "c",
        1, 5, file);
    dos::fclose(file);
    EXPECT_EQ(ReadHostFile(machine.C("BIN.DAT")), std::string("a\nb\x1A"
                                                              "c"));
}

TEST_F(DosStreamTest, TextModeDropsCarriageReturnsAndEndsAtCtrlZ)
{
    WriteHostFile(machine.C("AUTOEXEC.BAT"),
                  "@ECHO OFF\r\nPATH C:\\DOS\r\r\nlone\rcr\n\x1A"
                  "after\r\n");
    // Carriage returns vanish wherever they stand, so "lone\rcr" becomes "lonecr". The Ctrl-Z
    // follows a line feed, so it ends the file without adding an empty last line.
    EXPECT_EQ(ReadLines("C:\\AUTOEXEC.BAT", 100),
              (std::vector<std::string>{"@ECHO OFF\n", "PATH C:\\DOS\n", "lonecr\n"}));

    dos::FILE* file = dos::fopen("C:\\AUTOEXEC.BAT", "r");
    char buffer[200];
    while (dos::fgets(buffer, sizeof buffer, file)) {
    }
    EXPECT_EQ(dos::feof(file), 1);
    EXPECT_EQ(dos::fgetc(file), EOF);  // the end stays the end
    dos::fclose(file);

    // A Ctrl-Z in the middle of a line ends the line there, without a line feed.
    WriteHostFile(machine.C("HALF.TXT"),
                  "abc\x1A"
                  "def\n");
    EXPECT_EQ(ReadLines("C:\\HALF.TXT", 100), (std::vector<std::string>{"abc"}));
}

TEST_F(DosStreamTest, FgetsTakesAtMostSizeLessOneCharacters)
{
    const std::string line125(125, 'x');
    const std::string line124(124, 'y');
    WriteHostFile(machine.C("LONG.INI"),
                  line125 + "\r\n" + line124 + "\r\n" + std::string(300, 'z') + "\r\nend");
    // The 126-byte slots of a comparison: a 125-character line comes as itself, then its
    // line feed alone; a longer line comes in pieces.
    const auto lines = ReadLines("C:\\LONG.INI", 126);
    // 124 characters and their line feed are the longest line that stays whole. The 300 z's split
    // as 125 + 125 + 50.
    const std::vector<std::string> expected = {line125,
                                               "\n",
                                               line124 + "\n",
                                               std::string(125, 'z'),
                                               std::string(125, 'z'),
                                               std::string(50, 'z') + "\n",
                                               "end"};
    EXPECT_EQ(lines, expected);

    dos::FILE* file = dos::fopen("C:\\LONG.INI", "r");
    char tiny[1] = {'q'};
    EXPECT_EQ(dos::fgets(tiny, 1, file), tiny);  // room for the terminator only
    EXPECT_EQ(tiny[0], '\0');
    // A size of 0 leaves no room even for the terminator, so the answer is null.
    EXPECT_EQ(dos::fgets(tiny, 0, file), nullptr);
    dos::fclose(file);
}

TEST_F(DosStreamTest, FscanfWordReadsBlankSeparatedWords)
{
    WriteHostFile(machine.C("VARNOCK.INI"),
                  "  C:\\VARNOCK\\BACKUP   second\r\n" + std::string(120, 'w') + "\r\n");
    dos::FILE* file = dos::fopen("C:\\VARNOCK.INI", "r");
    ASSERT_NE(file, nullptr);
    char word[100];
    EXPECT_EQ(dos::fscanf_word(file, word, sizeof word), 1);
    EXPECT_STREQ(word, "C:\\VARNOCK\\BACKUP");
    EXPECT_EQ(dos::fgetc(file), ' ');  // the blank after the word is still there
    EXPECT_EQ(dos::fscanf_word(file, word, sizeof word), 1);
    EXPECT_STREQ(word, "second");
    EXPECT_EQ(dos::fscanf_word(file, word, sizeof word), 1);
    EXPECT_EQ(std::string(word), std::string(99, 'w'));  // "%99s"
    // The 120 letters exceed the 99 that fit, so the other 21 stay in the stream and come as a
    // word of their own.
    EXPECT_EQ(dos::fscanf_word(file, word, sizeof word), 1);
    EXPECT_EQ(std::string(word), std::string(21, 'w'));
    // Only the line end is left: skipping it runs into the end of the file before a word starts,
    // hence EOF and not 0.
    EXPECT_EQ(dos::fscanf_word(file, word, sizeof word), EOF);
    dos::fclose(file);

    WriteHostFile(machine.C("EMPTY.INI"), "");
    file = dos::fopen("C:\\EMPTY.INI", "r");
    EXPECT_EQ(dos::fscanf_word(file, word, sizeof word), EOF);
    dos::fclose(file);
}

TEST_F(DosStreamTest, OpenModes)
{
    WriteHostFile(machine.C("LOG.TXT"), "one\r\n");
    // A mode without t or b is text mode, so the line feed becomes CR LF. The lower-case name
    // finds the existing LOG.TXT.
    dos::FILE* file = dos::fopen("C:\\log.txt", "a");
    ASSERT_NE(file, nullptr);
    dos::fputs("two\n", file);
    dos::fclose(file);
    EXPECT_EQ(ReadHostFile(machine.C("LOG.TXT")), "one\r\ntwo\r\n");

    // "a+" reads from the start and writes at the end.
    file = dos::fopen("C:\\LOG.TXT", "a+");
    ASSERT_NE(file, nullptr);
    char line[20];
    ASSERT_NE(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "one\n");
    dos::fputs("three\n", file);
    dos::fclose(file);
    EXPECT_EQ(ReadHostFile(machine.C("LOG.TXT")), "one\r\ntwo\r\nthree\r\n");

    // "r+" overwrites in place after what was read.
    file = dos::fopen("C:\\LOG.TXT", "r+b");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(dos::fgets(line, sizeof line, file), nullptr);
    // In binary mode the line read was "one\r\n", so the write starts at byte 5 and its three
    // letters replace "two", leaving the CR LF as it was.
    dos::fputs("TWO", file);
    dos::fclose(file);
    EXPECT_EQ(ReadHostFile(machine.C("LOG.TXT")), "one\r\nTWO\r\nthree\r\n");

    // "w" empties; a new file gets its DOS name in upper case.
    file = dos::fopen("C:\\log.txt", "w");
    dos::fclose(file);
    EXPECT_EQ(ReadHostFile(machine.C("LOG.TXT")), "");
    file = dos::fopen("C:\\new.txt", "wt");
    dos::fclose(file);
    EXPECT_TRUE(std::filesystem::exists(machine.C("NEW.TXT")));

    // Reading a stream opened for writing, or the other way round, is an error.
    file = dos::fopen("C:\\NEW.TXT", "r");
    EXPECT_EQ(dos::fputs("x", file), EOF);
    EXPECT_EQ(dos::ferror(file), 1);
    EXPECT_EQ(dos::fclose(file), EOF);

    // NEW.TXT exists, so it is the mode that is refused: an unknown letter, an unknown addition,
    // and no mode at all.
    EXPECT_EQ(dos::fopen("C:\\NEW.TXT", "q"), nullptr);
    EXPECT_EQ(dos::fopen("C:\\NEW.TXT", "rx"), nullptr);
    EXPECT_EQ(dos::fopen("C:\\NEW.TXT", ""), nullptr);
}

TEST_F(DosStreamTest, OpenFailures)
{
    std::filesystem::create_directory(machine.C("FOLDER"));
    EXPECT_EQ(dos::fopen("C:\\MISSING.TXT", "r"), nullptr);
    EXPECT_EQ(dos::fopen("C:\\NODIR\\NEW.TXT", "w"), nullptr);
    EXPECT_EQ(dos::fopen("C:\\FOLDER", "r"), nullptr);
    EXPECT_EQ(dos::fopen("C:\\FOLDER", "w"), nullptr);
    // The closing backslash makes the name a folder's, so no file is created.
    EXPECT_EQ(dos::fopen("C:\\NEW.TXT\\", "w"), nullptr);
    EXPECT_EQ(dos::fopen("C:\\BAD|NAME.TXT", "w"), nullptr);
    EXPECT_EQ(dos::fopen("C:\\\\.VRC", "wt"), nullptr);  // an empty compare file name
    EXPECT_EQ(dos::fopen("E:\\NEW.TXT", "w"), nullptr);
    EXPECT_EQ(dos::fopen(nullptr, "r"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(machine.C("NEW.TXT")));
    EXPECT_EQ(dos::fclose(nullptr), EOF);
}

TEST_F(DosStreamTest, ReadOnlyFilesCannotBeWrittenEvenByRoot)
{
    WriteHostFile(machine.C("LOCKED.TXT"), "keep");
    WriteHostFile(machine.C("MARKED.TXT"), "keep");
    // Root may write to a file whatever its permission bits say, so under root the opens below
    // fail only when the library looks at the bits itself.
    std::filesystem::permissions(machine.C("LOCKED.TXT"), std::filesystem::perms::owner_read);
    // The second file keeps its host permissions and is marked by attribute alone. Where that mark
    // could not be set the file would stay writable, so the loop passes over it.
    const bool haveXattr = dos_test::SetDosAttribute(machine.C("MARKED.TXT"), "0x21");
    for (const char* path : {"C:\\LOCKED.TXT", "C:\\MARKED.TXT"}) {
        if (std::string(path) == "C:\\MARKED.TXT" && !haveXattr)
            continue;
        SCOPED_TRACE(path);
        for (const char* mode : {"w", "wt", "a", "a+", "r+", "wb"})
            EXPECT_EQ(dos::fopen(path, mode), nullptr) << mode;
        dos::FILE* file = dos::fopen(path, "r");
        ASSERT_NE(file, nullptr);
        dos::fclose(file);
        EXPECT_EQ(dos::access(path, 0), 0);
        EXPECT_EQ(dos::access(path, 2), -1);
        // Removal is refused as well, and the contents compared after the loop show that "w" had
        // not emptied the file before failing.
        EXPECT_EQ(dos::remove(path), -1);
    }
    EXPECT_EQ(ReadHostFile(machine.C("LOCKED.TXT")), "keep");
    EXPECT_EQ(ReadHostFile(machine.C("MARKED.TXT")), "keep");
}

TEST_F(DosStreamTest, LargeWritesAndReadsCrossTheBuffers)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i) + "\n";
    dos::FILE* file = dos::fopen("C:\\BIG.TXT", "w");
    // fwrite reports the characters it was given, 28890 here, without the 3000 carriage returns
    // added to them.
    ASSERT_EQ(dos::fwrite(text.data(), 1, text.size(), file), text.size());
    ASSERT_EQ(dos::fclose(file), 0);
    file = dos::fopen("C:\\BIG.TXT", "r");
    std::string back(text.size() + 10, '\0');
    back.resize(dos::fread(back.data(), 1, back.size(), file));
    dos::fclose(file);
    EXPECT_EQ(back, text);
    EXPECT_EQ(std::filesystem::file_size(machine.C("BIG.TXT")), text.size() + 3000);
}

// Reading line by line across the read-ahead: whatever the bytes and wherever they fall, fgets
// gives what the run-time library of the era gives (text mode: every CR dropped, Ctrl-Z the
// end; binary mode: the bytes as they are), at most size - 1 characters at a time.
std::vector<std::string> ExpectedLines(std::string_view bytes, int size, bool text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (text && c == '\x1A')
            break;
        // Dropped before the length is looked at, so a carriage return does not use up any of the
        // limit.
        if (text && c == '\r')
            continue;
        line += c;
        // With a size of 5, "0123456789\n" gives "0123", "4567" and "89\n". The size has to be at
        // least 2: with 1 the limit of 0 is not met, as a character has just been added.
        if (c == '\n' || line.size() == static_cast<std::size_t>(size - 1)) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Exactly `count` bytes of CR LF lines, to put the bytes that follow where a case wants them.
std::string LinesOf(std::size_t count)
{
    std::string text;
    // A line takes at most 28 characters plus the digits of i, so the 40 kept free leave room for
    // a closing line. That one is filled with p to reach count exactly: a count of 40 gives 38 of
    // them and CR LF. count must be at least 2.
    for (int i = 0; text.size() + 40 < count; ++i)
        text += "key" + std::to_string(i) + "=" +
                std::string(static_cast<std::size_t>(i % 23), 'v') + "\r\n";
    text += std::string(count - text.size() - 2, 'p') + "\r\n";
    return text;
}

struct FgetsCase {
    const char* name;
    std::string bytes;
    std::vector<int> sizes;
};

// GoogleTest finds this by argument type and shows the case's name in place of its raw bytes.
void PrintTo(const FgetsCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<FgetsCase> FgetsCases()
{
    // Cases are placed by this length. LinesOf(ahead - 2) and "x\r\n" put x at offset ahead - 2,
    // the CR at ahead - 1 as the last byte of the first read, and the LF at ahead as the first of
    // the second; "ab\r\n" moves the CR to ahead.
    const std::size_t ahead = dos::kReadAhead;
    return {
        {"CR the last byte of a read, its LF the first of the next",
         LinesOf(ahead - 2) + "x\r\nnext\r\n",
         {126, 2}},
        {"CR the first byte of a read", LinesOf(ahead - 2) + "ab\r\nnext\r\n", {126}},
        {"CR CR LF across two reads", LinesOf(ahead - 2) + "w\r\r\nnext\r\n", {126}},
        {"Ctrl-Z the first byte of a read",
         LinesOf(ahead) + "\x1A"
                          "never\r\n",
         {126}},
        {"Ctrl-Z in the middle of a line",
         "abc\x1A"
         "def\r\nghi\r\n",
         {126, 3}},
        {"Ctrl-Z in the middle of a line of the second read",
         LinesOf(ahead + 10) + "abc\x1A"
                               "def\r\n",
         {126}},
        {"lines longer than the limit", "0123456789\r\nabcd\r\nxy\r\n", {5, 4, 2}},
        {"a line longer than the read-ahead",
         std::string(2 * ahead + 5, 'L') + "\r\nend\r\n",
         {126, static_cast<int>(3 * ahead)}},
        {"the limit reached at a CR",
         std::string(125, 'c') + "\r\n" + std::string(124, 'd') + "\r\r\n",
         {126}},
        {"a last line without a line feed", "a\r\nlast", {126, 2}},
        {"CR CR LF and lone CRs", "a\r\r\nb\rc\r\n\r\rend\r", {126, 3}},
        {"a line feed without CR", "unix\nline\n", {126}},
        {"an empty file", "", {126}},
        {"only Ctrl-Z", "\x1A\r\n", {126}},
        {"binary bytes", "\x01\xFF\r\x1A\n\x02", {126}},
        // Lines (after the first, which fills the read-ahead) whose end lies within 64 bytes
        // read ahead, and those where it does not.
        {"a lone CR in a short line", "first\r\nx\ry\r\n" + LinesOf(200), {126, 65, 64}},
        {"lines of 62, 63 and 64 characters",
         "first\r\n" + std::string(62, 'a') + "\r\n" + std::string(63, 'b') + "\r\n" +
             std::string(64, 'c') + "\n" + LinesOf(200),
         {126, 65, 64}},
        {"Ctrl-Z in a short line", "first\r\nabc\x1A" + std::string(100, 'z'), {126}},
        {"short lines of every length ending anywhere in 64 bytes",
         [] {
             // Lengths run from 0 to 70, on both sides of 64, and every fifth line ends in a bare
             // LF. As 71 and 5 share no factor, each length meets both endings.
             std::string text;
             for (int i = 0; i < 3000; ++i)
                 text += std::string(static_cast<std::size_t>(i % 71),
                                     static_cast<char>('a' + i % 26)) +
                         (i % 5 ? "\r\n" : "\n");
             return text;
         }(),
         {126, 64}},
    };
}

class FgetsTest : public DosStreamTest, public ::testing::WithParamInterface<FgetsCase> {};

TEST_P(FgetsTest, GivesWhatCharacterByCharacterReadingGives)
{
    const FgetsCase& c = GetParam();
    WriteHostFile(machine.C("CASE.INI"), c.bytes);
    // ExpectedLines works on the whole content one character at a time, so it has no read
    // boundaries to get wrong. The helpers reopen the file for each comparison, so no stream state
    // carries over.
    for (int size : c.sizes) {
        EXPECT_EQ(ReadLines("C:\\CASE.INI", size, "rt"), ExpectedLines(c.bytes, size, true))
            << "text, size " << size;
        EXPECT_EQ(ReadLines("C:\\CASE.INI", size, "rb"), ExpectedLines(c.bytes, size, false))
            << "binary, size " << size;
        EXPECT_EQ(ReadLinesEach("C:\\CASE.INI", size, "rt"), ExpectedLines(c.bytes, size, true))
            << "fgets_each, text, size " << size;
        EXPECT_EQ(ReadLinesEach("C:\\CASE.INI", size, "rb"), ExpectedLines(c.bytes, size, false))
            << "fgets_each, binary, size " << size;
    }
}

TEST_F(DosStreamTest, FgetsEachStopsWhereVisitSaysAndFgetsGoesOn)
{
    // Three read-aheads long, so that the stop at half the lines comes after the buffer has been
    // refilled.
    WriteHostFile(machine.C("CASE.INI"), LinesOf(3 * dos::kReadAhead));
    const auto all = ReadLines("C:\\CASE.INI", 126);
    for (const std::size_t stop : {std::size_t{1}, std::size_t{7}, all.size() / 2}) {
        dos::FILE* file = dos::fopen("C:\\CASE.INI", "rt");
        ASSERT_NE(file, nullptr);
        struct Visit {
            std::size_t stop;
            std::vector<std::string> lines;
        } visit{stop, {}};
        dos::fgets_each(
            file, 126,
            [](void* context, const char* line, std::size_t length) {
                auto& v = *static_cast<Visit*>(context);
                v.lines.emplace_back(line, length);
                // The line is stored before the count is compared, so with a stop of 1 the first
                // line is kept and false is returned at once.
                return v.lines.size() < v.stop;
            },
            &visit);
        char line[126];
        // fgets adds the remaining lines to the same list, so a line lost or given twice at the
        // handover makes it differ from all.
        while (dos::fgets(line, sizeof line, file))
            visit.lines.emplace_back(line);
        dos::fclose(file);
        EXPECT_EQ(visit.lines, all) << "stopped after " << stop;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FgetsTest, ::testing::ValuesIn(FgetsCases()));

TEST_F(DosStreamTest, FgetsAfterWhatOtherCallsLeft)
{
    // The blank that ended a word is the first character of the next line read.
    WriteHostFile(machine.C("WORDS.INI"), "C:\\VARNOCK rest\r\nnext\r\n");
    dos::FILE* file = dos::fopen("C:\\WORDS.INI", "r");
    char word[100], line[100];
    ASSERT_EQ(dos::fscanf_word(file, word, sizeof word), 1);
    ASSERT_NE(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, " rest\n");
    ASSERT_NE(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "next\n");
    EXPECT_EQ(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_EQ(dos::feof(file), 1);
    EXPECT_EQ(dos::fgets(line, sizeof line, file), nullptr);  // the end stays the end
    dos::fclose(file);

    // Past a Ctrl-Z nothing is read, whatever follows it.
    WriteHostFile(machine.C("STOP.INI"),
                  "one\r\n\x1A"
                  "two\r\n");
    file = dos::fopen("C:\\STOP.INI", "r");
    ASSERT_NE(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_EQ(dos::fgets(line, sizeof line, file), nullptr);
    // Asked again on purpose: the bytes after the Ctrl-Z are still in the file, and a repeated
    // call must not step over the mark to them.
    EXPECT_EQ(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_EQ(dos::fgetc(file), EOF);
    dos::fclose(file);

    // A stream that cannot read gives no line and says so.
    file = dos::fopen("C:\\STOP.INI", "a");
    EXPECT_EQ(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_EQ(dos::ferror(file), 1);
    dos::fclose(file);
}

TEST_F(DosStreamTest, FgetsAroundWritesToTheSameStream)
{
    // A write after a read lands right after what the program has read, not after what was
    // read ahead; the next read goes on after the write.
    std::string text;
    // Numbers from 10000 to 19999 keep each line at 12 bytes with its CR LF, so line i starts at
    // byte 12 * i and the offsets below can be worked out.
    for (int i = 0; i < 10000; ++i)
        text += "line " + std::to_string(10000 + i) + "\r\n";
    WriteHostFile(machine.C("BIG.INI"), text);
    dos::FILE* file = dos::fopen("C:\\BIG.INI", "r+");
    ASSERT_NE(file, nullptr);
    char line[100];
    ASSERT_NE(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "line 10000\n");
    // Standard C asks for a positioning call between reading and writing; here the switch is
    // expected to work without one. The program has read 12 bytes, so LINE covers bytes 12 to 15
    // and the next read starts at 16.
    EXPECT_EQ(dos::fputs("LINE", file), 0);
    ASSERT_NE(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, " 10001\n");
    ASSERT_NE(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "line 10002\n");
    // Nine bytes in the file, as the line feed becomes CR LF: they cover 36 to 44 and leave
    // "3\r\n" of the old line.
    EXPECT_EQ(dos::fputs("changed\n", file), 0);  // over most of "line 10003\r\n"
    ASSERT_NE(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "3\n");
    ASSERT_NE(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "line 10004\n");
    EXPECT_EQ(dos::fclose(file), 0);
    text.replace(12, 4, "LINE");
    // As many bytes are replaced as were written, so later lines keep their offsets; a write that
    // landed after the read-ahead would differ here.
    text.replace(36, 9, "changed\r\n");
    EXPECT_EQ(ReadHostFile(machine.C("BIG.INI")), text);

    // "a+" writes at the end: a read after a write finds nothing more.
    file = dos::fopen("C:\\BIG.INI", "a+");
    ASSERT_NE(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "line 10000\n");
    dos::fputs("last\n", file);
    // The write moved the stream to the end, so the second line is not given although only the
    // first was read.
    EXPECT_EQ(dos::fgets(line, sizeof line, file), nullptr);
    EXPECT_EQ(dos::fclose(file), 0);
    EXPECT_EQ(ReadHostFile(machine.C("BIG.INI")), text + "last\r\n");
}

}  // namespace
