// Reading and saving the files that Notepad and the System Configuration Editor edit: bytes as
// they are, line ends made CR LF, and a save that leaves the old file whole whichever step fails.
#include "text_file.h"

#include "dos_test_machine.h"

#include <set>

namespace {

using dos_test::ReadHostFile;
using dos_test::TempMachine;
using dos_test::WriteHostFile;
namespace fs = std::filesystem;

std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

struct LineEndCase {
    std::string given;
    std::string made;
};

class TextFileLineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(TextFileLineEnds, BecomeCrLf)
{
    EXPECT_EQ(WithCrLfLineEnds(GetParam().given), GetParam().made);
}

INSTANTIATE_TEST_SUITE_P(Table, TextFileLineEnds,
                         ::testing::Values(LineEndCase{"", ""}, LineEndCase{"a\r\nb\r\n", "a\r\nb\r\n"},
                                           LineEndCase{"a\nb\n", "a\r\nb\r\n"}, LineEndCase{"a\rb", "a\r\nb"},
                                           LineEndCase{"a\r\r\nb", "a\r\n\r\nb"}, LineEndCase{"\n\r", "\r\n\r\n"},
                                           LineEndCase{"no end", "no end"}));

TEST(TextFileNames, ExtensionReplacedOrAdded)
{
    EXPECT_EQ(WithExtension("C:\\WINDOWS\\WIN.INI", "SYD"), "C:\\WINDOWS\\WIN.SYD");
    EXPECT_EQ(WithExtension("C:\\AUTOEXEC.BAT", "$$$"), "C:\\AUTOEXEC.$$$");
    EXPECT_EQ(WithExtension("C:\\OLD.D\\README", "SYD"), "C:\\OLD.D\\README.SYD");
    EXPECT_EQ(WithExtension("A:NOTES", "$$$"), "A:NOTES.$$$");
}

class TextFileTest : public ::testing::Test {
protected:
    TempMachine machine = TempMachine::Bare();
};

TEST_F(TextFileTest, ReadsBytesAsTheyAreWithLineEndsMadeCrLf)
{
    WriteHostFile(machine.C("NOTES.TXT"), std::string("caf\xE9\nline\r\n\x1A", 12));
    std::string text;
    ASSERT_EQ(ReadTextFile("C:\\NOTES.TXT", text), ReadResult::Read);
    EXPECT_EQ(text, std::string("caf\xE9\r\nline\r\n\x1A", 13));

    EXPECT_EQ(ReadTextFile("C:\\MISSING.TXT", text), ReadResult::Missing);
    dos::InjectFailure(dos::FileOperation::OpenRead, "C:\\NOTES.TXT");
    EXPECT_EQ(ReadTextFile("C:\\NOTES.TXT", text), ReadResult::CannotOpen);
}

TEST_F(TextFileTest, SaveCreatesOrReplacesTheFileAndLeavesNothingElse)
{
    ASSERT_EQ(SaveTextFile("C:\\NEW.TXT", "first\r\n"), SaveResult::Saved);
    EXPECT_EQ(ReadHostFile(machine.C("NEW.TXT")), "first\r\n");
    ASSERT_EQ(SaveTextFile("C:\\NEW.TXT", std::string("second\r\n\xFF", 9)), SaveResult::Saved);
    EXPECT_EQ(ReadHostFile(machine.C("NEW.TXT")), std::string("second\r\n\xFF", 9));
    EXPECT_EQ(FilesIn(machine.C()), (std::set<std::string>{"NEW.TXT"}));
}

TEST_F(TextFileTest, SaveKeepsThePreviousVersionUnderTheExtensionGiven)
{
    WriteHostFile(machine.C("WINDOWS/WIN.INI"), "[windows]\r\n");
    WriteHostFile(machine.C("WINDOWS/WIN.SYD"), "older\r\n");
    WriteHostFile(machine.C("WINDOWS/WIN.BAK"), "Restore's\r\n");
    ASSERT_EQ(SaveTextFile("C:\\WINDOWS\\WIN.INI", "[windows]\r\nbeep=yes\r\n", "SYD"), SaveResult::Saved);
    EXPECT_EQ(ReadHostFile(machine.C("WINDOWS/WIN.INI")), "[windows]\r\nbeep=yes\r\n");
    EXPECT_EQ(ReadHostFile(machine.C("WINDOWS/WIN.SYD")), "[windows]\r\n");
    EXPECT_EQ(ReadHostFile(machine.C("WINDOWS/WIN.BAK")), "Restore's\r\n");
    EXPECT_EQ(FilesIn(machine.C("WINDOWS")), (std::set<std::string>{"WIN.INI", "WIN.SYD", "WIN.BAK"}));
}

TEST_F(TextFileTest, ReadOnlyFileIsNotSaved)
{
    WriteHostFile(machine.C("CONFIG.SYS"), "FILES=30\r\n");
    ASSERT_TRUE(dos_test::SetDosAttribute(machine.C("CONFIG.SYS"), "0x21"));
    EXPECT_EQ(SaveTextFile("C:\\CONFIG.SYS", "FILES=40\r\n", "SYD"), SaveResult::ReadOnly);
    EXPECT_EQ(ReadHostFile(machine.C("CONFIG.SYS")), "FILES=30\r\n");
    EXPECT_EQ(FilesIn(machine.C()), (std::set<std::string>{"CONFIG.SYS"}));
}

struct FailureCase {
    const char* name;
    dos::FileOperation operation;
    const char* path;
    const char* keep;
    SaveResult result;
};

class TextFileSaveFailure : public TextFileTest, public ::testing::WithParamInterface<FailureCase> {};

// Whichever step fails, the file, its kept copy and the folder are as they were.
TEST_P(TextFileSaveFailure, LeavesEverythingAsItWas)
{
    const FailureCase& c = GetParam();
    WriteHostFile(machine.C("DOCS/README.TXT"), "old\r\n");
    WriteHostFile(machine.C("DOCS/README.SYD"), "older\r\n");
    dos::InjectFailure(c.operation, c.path);
    EXPECT_EQ(SaveTextFile("C:\\DOCS\\README.TXT", "new\r\n", c.keep), c.result);
    EXPECT_EQ(ReadHostFile(machine.C("DOCS/README.TXT")), "old\r\n");
    EXPECT_EQ(ReadHostFile(machine.C("DOCS/README.SYD")), "older\r\n");
    EXPECT_EQ(FilesIn(machine.C("DOCS")), (std::set<std::string>{"README.TXT", "README.SYD"}));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TextFileSaveFailure,
    ::testing::Values(
        FailureCase{"CreatingTheNewFile", dos::FileOperation::OpenWrite, "C:\\DOCS\\README.$$$", nullptr, SaveResult::CannotWrite},
        FailureCase{"WritingIt", dos::FileOperation::Write, "C:\\DOCS\\README.$$$", "SYD", SaveResult::CannotWrite},
        FailureCase{"MovingTheOldAside", dos::FileOperation::Rename, "C:\\DOCS\\README.TXT", nullptr, SaveResult::CannotReplace},
        FailureCase{"MovingTheKeptCopyAside", dos::FileOperation::Rename, "C:\\DOCS\\README.SYD", "SYD", SaveResult::CannotReplace},
        FailureCase{"KeepingTheOld", dos::FileOperation::Rename, "C:\\DOCS\\README.TXT", "SYD", SaveResult::CannotReplace},
        FailureCase{"NamingTheNew", dos::FileOperation::Rename, "C:\\DOCS\\README.$$$", nullptr, SaveResult::CannotReplace},
        FailureCase{"NamingTheNewWhenKeeping", dos::FileOperation::Rename, "C:\\DOCS\\README.$$$", "SYD", SaveResult::CannotReplace}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
