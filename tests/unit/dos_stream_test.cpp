// Buffered streams: text mode as the run-time library of the era has it, binary mode, the
// open modes, and the read-only rule.
#include "dos_test_machine.h"

#include <sys/stat.h>

#include <vector>

namespace {

using dos_test::ReadHostFile;
using dos_test::TempMachine;
using dos_test::WriteHostFile;

class DosStreamTest : public ::testing::Test {
protected:
    TempMachine machine = TempMachine::Bare();
};

std::vector<std::string> ReadLines(const char* path, int size)
{
    std::vector<std::string> lines;
    dos::FILE* file = dos::fopen(path, "rt");
    if (!file)
        return lines;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    while (dos::fgets(buffer.data(), size, file))
        lines.emplace_back(buffer.data());
    dos::fclose(file);
    return lines;
}

TEST_F(DosStreamTest, TextModeWritesCrLfAndReadsItBack)
{
    dos::FILE* file = dos::fopen("C:\\OUT.TXT", "wt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(dos::fprintf(file, "%s\n", "first"), 6);
    EXPECT_EQ(dos::fputs("second\nthird", file), 0);
    EXPECT_EQ(dos::fputc('\n', file), '\n');
    EXPECT_EQ(dos::fclose(file), 0);
    EXPECT_EQ(ReadHostFile(machine.C("OUT.TXT")), "first\r\nsecond\r\nthird\r\n");
    EXPECT_EQ(ReadLines("C:\\OUT.TXT", 100), (std::vector<std::string>{"first\n", "second\n", "third\n"}));

    // Binary mode sees the bytes as they are, both ways.
    file = dos::fopen("C:\\OUT.TXT", "rb");
    ASSERT_NE(file, nullptr);
    char bytes[32] = {};
    EXPECT_EQ(dos::fread(bytes, 1, sizeof bytes, file), 22u);
    EXPECT_EQ(std::string(bytes), "first\r\nsecond\r\nthird\r\n");
    EXPECT_EQ(dos::feof(file), 1);
    dos::fclose(file);
    file = dos::fopen("C:\\BIN.DAT", "wb");
    dos::fwrite("a\nb\x1A" "c", 1, 5, file);
    dos::fclose(file);
    EXPECT_EQ(ReadHostFile(machine.C("BIN.DAT")), std::string("a\nb\x1A" "c"));
}

TEST_F(DosStreamTest, TextModeDropsCarriageReturnsAndEndsAtCtrlZ)
{
    WriteHostFile(machine.C("AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\DOS\r\r\nlone\rcr\n\x1A" "after\r\n");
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
    WriteHostFile(machine.C("HALF.TXT"), "abc\x1A" "def\n");
    EXPECT_EQ(ReadLines("C:\\HALF.TXT", 100), (std::vector<std::string>{"abc"}));
}

TEST_F(DosStreamTest, FgetsTakesAtMostSizeLessOneCharacters)
{
    const std::string line125(125, 'x');
    const std::string line124(124, 'y');
    WriteHostFile(machine.C("LONG.INI"), line125 + "\r\n" + line124 + "\r\n" + std::string(300, 'z') + "\r\nend");
    // The 126-byte slots of a comparison: a 125-character line comes as itself, then its
    // line feed alone; a longer line comes in pieces.
    const auto lines = ReadLines("C:\\LONG.INI", 126);
    const std::vector<std::string> expected = {line125, "\n", line124 + "\n", std::string(125, 'z'),
                                               std::string(125, 'z'), std::string(50, 'z') + "\n", "end"};
    EXPECT_EQ(lines, expected);

    dos::FILE* file = dos::fopen("C:\\LONG.INI", "r");
    char tiny[1] = {'q'};
    EXPECT_EQ(dos::fgets(tiny, 1, file), tiny);  // room for the terminator only
    EXPECT_EQ(tiny[0], '\0');
    EXPECT_EQ(dos::fgets(tiny, 0, file), nullptr);
    dos::fclose(file);
}

TEST_F(DosStreamTest, FscanfWordReadsBlankSeparatedWords)
{
    WriteHostFile(machine.C("VARNOCK.INI"), "  C:\\VARNOCK\\BACKUP   second\r\n" + std::string(120, 'w') + "\r\n");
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
    EXPECT_EQ(dos::fscanf_word(file, word, sizeof word), 1);
    EXPECT_EQ(std::string(word), std::string(21, 'w'));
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
    std::filesystem::permissions(machine.C("LOCKED.TXT"), std::filesystem::perms::owner_read);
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
    ASSERT_EQ(dos::fwrite(text.data(), 1, text.size(), file), text.size());
    ASSERT_EQ(dos::fclose(file), 0);
    file = dos::fopen("C:\\BIG.TXT", "r");
    std::string back(text.size() + 10, '\0');
    back.resize(dos::fread(back.data(), 1, back.size(), file));
    dos::fclose(file);
    EXPECT_EQ(back, text);
    EXPECT_EQ(std::filesystem::file_size(machine.C("BIG.TXT")), text.size() + 3000);
}

}  // namespace
