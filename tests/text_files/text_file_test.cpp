// Reading and saving the files that Notepad and the System Configuration Editor edit: bytes as
// they are, shown with CR LF line ends, saved with every byte the person did not change, and a
// save that leaves the old file whole whichever step fails.
#include "text_file.h"

#include "dos_test_machine.h"
#include "file_replace.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

using dos_test::ReadHostFile;
using dos_test::TempMachine;
using dos_test::WriteHostFile;
namespace fs = std::filesystem;

// Names only, without their folder and in a sorted set, so a test can compare the whole contents
// of a folder whatever order the host lists them in. A stray file fails that comparison as surely
// as a missing one.
std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Opened in binary so that CR LF, NUL and Ctrl-Z arrive as they are on the host. A file that
// cannot be opened gives an empty string rather than an error.
std::string RealFile(const char* name)
{
    std::ifstream in(std::string(VARNOCK_SOURCE_DIR) + "/tests/fixtures/real-win31/" + name,
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct LineEndCase {
    std::string given;
    std::string made;
};

class TextFileLineEnds : public ::testing::TestWithParam<LineEndCase> {};

// CR LF counts as one line end, and a CR or LF without its partner as one of its own. So CR CR LF
// is two ends, the lone CR and then the pair, and LF CR is also two, since the pair only counts in
// the order CR LF. Text without a line end is given none.
TEST_P(TextFileLineEnds, BecomeCrLf)
{
    EXPECT_EQ(WithCrLfLineEnds(GetParam().given), GetParam().made);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextFileLineEnds,
    ::testing::Values(LineEndCase{"", ""}, LineEndCase{"a\r\nb\r\n", "a\r\nb\r\n"},
                      LineEndCase{"a\nb\n", "a\r\nb\r\n"}, LineEndCase{"a\rb", "a\r\nb"},
                      LineEndCase{"a\r\r\nb", "a\r\n\r\nb"}, LineEndCase{"\n\r", "\r\n\r\n"},
                      LineEndCase{"no end", "no end"}));

// Only a dot in the last part of the path starts an extension: the dot in OLD.D belongs to the
// folder, so README gets .SYD added and the folder keeps its name. A drive letter with no
// backslash after it is no obstacle either.
TEST(TextFileNames, ExtensionReplacedOrAdded)
{
    EXPECT_EQ(WithExtension("C:\\WINDOWS\\WIN.INI", "SYD"), "C:\\WINDOWS\\WIN.SYD");
    EXPECT_EQ(WithExtension("C:\\AUTOEXEC.BAT", "$$$"), "C:\\AUTOEXEC.$$$");
    EXPECT_EQ(WithExtension("C:\\OLD.D\\README", "SYD"), "C:\\OLD.D\\README.SYD");
    EXPECT_EQ(WithExtension("A:NOTES", "$$$"), "A:NOTES.$$$");
}

// The bytes an edit control cannot show as they are, in a small file and inside a real WIN.INI.
struct ByteCase {
    const char* name;
    std::string bytes;
};

// GoogleTest finds this by argument lookup when it prints a parameter, so a failure shows the
// case's name and not the bytes of a whole WIN.INI.
void PrintTo(const ByteCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string InRealFile(const std::string& odd)
{
    std::string real = RealFile("WIN.INI");
    // The search starts halfway through and the 2 steps over the CR LF it finds, so the odd bytes
    // go in at the start of a line and split none of the real ones.
    std::size_t middle = real.find("\r\n", real.size() / 2) + 2;
    return real.substr(0, middle) + odd + real.substr(middle);
}

// Cases with a NUL are built with an explicit length, because a string made from a plain literal
// would end at the first NUL. The array is at namespace scope, so the real files are read before
// main runs, when no test machine exists yet.
const ByteCase kByteCases[] = {
    {"Nul", std::string("Dear Ann,\r\nthe\0key is\0\0here.\r\nBob\r\n", 34)},
    {"CrAlone", "[a]\rx=1\r\n[b]\ry=2\r\n"},
    {"LfAlone", "[a]\nx=1\r\n[b]\ny=2\n"},
    {"CtrlZInTheMiddle", "[a]\r\nx=1\r\n\x1a[b]\r\ny=2\r\n"},
    {"NoFinalLineEnd", "[a]\r\nx=1"},
    {"OnlyLineEnds", "\r\n\n\r\r\n"},
    {"RealWinIni", RealFile("WIN.INI")},
    {"RealWithNul", InRealFile(std::string("Odd=\0\r\n", 7))},
    {"RealWithCrAlone", InRealFile("Odd=1\rEven=2\r\n")},
    {"RealWithLfAlone", InRealFile("Odd=1\nEven=2\n")},
    {"RealWithCtrlZ", InRealFile("\x1a")},
    {"RealWithoutFinalLineEnd",
     RealFile("SYSTEM.INI").substr(0, RealFile("SYSTEM.INI").size() - 2)},
};

class TextFileBytes : public ::testing::TestWithParam<ByteCase> {};

TEST_P(TextFileBytes, UneditedTextGivesTheSameBytes)
{
    const std::string& bytes = GetParam().bytes;
    std::string shown = EditableText(bytes);
    // A NUL would end the text early in an edit control, so none may be left in what is shown.
    EXPECT_EQ(shown.find('\0'), std::string::npos);
    // The shown text no longer tells a lone LF from a CR LF, or a NUL from a space. BytesToSave
    // therefore needs the original bytes beside it and takes the unchanged lines from there.
    EXPECT_EQ(BytesToSave(bytes, shown), bytes);
}

// A line typed at the top changes nothing below it; a line changed at the end changes nothing
// above it.
TEST_P(TextFileBytes, EditedLinesAloneChange)
{
    const std::string& bytes = GetParam().bytes;
    std::string shown = EditableText(bytes);
    EXPECT_EQ(BytesToSave(bytes, "; mine\r\n" + shown), "; mine\r\n" + bytes);
    // What is added joins the last line if that has no line end: "x=1" becomes "x=1new", still
    // without one. After a final line end it is a line of its own.
    EXPECT_EQ(BytesToSave(bytes, shown + "new"), bytes + "new");
}

INSTANTIATE_TEST_SUITE_P(Table, TextFileBytes, ::testing::ValuesIn(kByteCases),
                         [](const ::testing::TestParamInfo<ByteCase>& info) {
                             // GoogleTest makes this part of the test's name, so each name in the
                             // table must be unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// Lines are matched by how they are shown. The line "c d" is unchanged, because its NUL was shown
// as a space, and it gets the NUL back. B differs from b, so it is saved as typed with CR LF
// although b ended in LF, while a above it keeps its lone CR.
TEST(TextFileBytesEdited, ChangedLineTakesCrLfAndTheRestKeepTheirs)
{
    const std::string bytes("a\rb\nc\0d\r\ne\x1a", 12);
    // b is changed to B and a line is added after c; a, c (with its NUL) and e stay.
    EXPECT_EQ(BytesToSave(bytes, "a\r\nB\r\nc d\r\nadded\r\ne\x1a"),
              std::string("a\rB\r\nc\0d\r\nadded\r\ne\x1a", 19));
    // Every line removed but the last.
    EXPECT_EQ(BytesToSave(bytes, "e\x1a"), "e\x1a");
    EXPECT_EQ(BytesToSave("", ""), "");
}

class TextFileTest : public ::testing::Test {
protected:
    // Each test has its own machine, whose drive C starts empty. The checks of a folder's full
    // contents depend on that.
    TempMachine machine = TempMachine::Bare();
};

TEST_F(TextFileTest, ReadsBytesAsTheyAre)
{
    const std::string bytes("caf\xE9\nline\r\n\0\x1A", 13);
    WriteHostFile(machine.C("NOTES.TXT"), bytes);
    std::string read;
    ASSERT_EQ(ReadFileBytes("C:\\NOTES.TXT", read), ReadResult::Read);
    EXPECT_EQ(read, bytes);
    // The lone LF grows into CR LF and the NUL becomes one space, so 13 bytes are shown as 14. The
    // byte E9 and the Ctrl-Z pass unchanged.
    EXPECT_EQ(EditableText(read), std::string("caf\xE9\r\nline\r\n \x1A", 14));

    EXPECT_EQ(ReadFileBytes("C:\\MISSING.TXT", read), ReadResult::Missing);
    // The file is there but its opening fails, which must not be reported as Missing: a caller
    // could then take it for a new file.
    dos::InjectFailure(dos::FileOperation::OpenRead, "C:\\NOTES.TXT");
    EXPECT_EQ(ReadFileBytes("C:\\NOTES.TXT", read), ReadResult::CannotOpen);
}

TEST_F(TextFileTest, SaveCreatesOrReplacesTheFileAndLeavesNothingElse)
{
    ASSERT_EQ(SaveTextFile("C:\\NEW.TXT", "first\r\n"), SaveResult::Saved);
    EXPECT_EQ(ReadHostFile(machine.C("NEW.TXT")), "first\r\n");
    ASSERT_EQ(SaveTextFile("C:\\NEW.TXT", std::string("second\r\n\0\xFF", 10)), SaveResult::Saved);
    EXPECT_EQ(ReadHostFile(machine.C("NEW.TXT")), std::string("second\r\n\0\xFF", 10));
    // The journal would be in this same root folder, so this also shows that it is gone after a
    // save.
    EXPECT_EQ(FilesIn(machine.C()), (std::set<std::string>{"NEW.TXT"}));
}

TEST_F(TextFileTest, SaveKeepsThePreviousVersionUnderTheExtensionGiven)
{
    WriteHostFile(machine.C("WINDOWS/WIN.INI"), "[windows]\r\n");
    // An older kept version is there already: it has to give way to the text being replaced, while
    // WIN.BAK, which has the same base name, is not touched.
    WriteHostFile(machine.C("WINDOWS/WIN.SYD"), "older\r\n");
    WriteHostFile(machine.C("WINDOWS/WIN.BAK"), "Restore's\r\n");
    ASSERT_EQ(SaveTextFile("C:\\WINDOWS\\WIN.INI", "[windows]\r\nbeep=yes\r\n", "SYD"),
              SaveResult::Saved);
    EXPECT_EQ(ReadHostFile(machine.C("WINDOWS/WIN.INI")), "[windows]\r\nbeep=yes\r\n");
    EXPECT_EQ(ReadHostFile(machine.C("WINDOWS/WIN.SYD")), "[windows]\r\n");
    EXPECT_EQ(ReadHostFile(machine.C("WINDOWS/WIN.BAK")), "Restore's\r\n");
    EXPECT_EQ(FilesIn(machine.C("WINDOWS")),
              (std::set<std::string>{"WIN.INI", "WIN.SYD", "WIN.BAK"}));
}

TEST_F(TextFileTest, ReadOnlyFileIsNotSaved)
{
    WriteHostFile(machine.C("CONFIG.SYS"), "FILES=30\r\n");
    // 0x21 is the DOS read-only bit, 0x01, together with the archive bit, 0x20.
    ASSERT_TRUE(dos_test::SetDosAttribute(machine.C("CONFIG.SYS"), "0x21"));
    EXPECT_EQ(SaveTextFile("C:\\CONFIG.SYS", "FILES=40\r\n", "SYD"), SaveResult::ReadOnly);
    EXPECT_EQ(ReadHostFile(machine.C("CONFIG.SYS")), "FILES=30\r\n");
    // The refusal comes before the previous version is kept, so there is no CONFIG.SYD.
    EXPECT_EQ(FilesIn(machine.C()), (std::set<std::string>{"CONFIG.SYS"}));
}

// An earlier session's save of the file that cannot be finished yet is not overtaken: its new
// text would otherwise land on the file after this one.
TEST_F(TextFileTest, AnUnfinishedEarlierSaveIsNotOvertaken)
{
    WriteHostFile(machine.C("DOCS/README.TXT"), "old\r\n");
    WriteHostFile(machine.C("DOCS/README.$R5"), "earlier save\r\n");
    // A journal that says commit means the new text is complete and only the rename from the
    // second line to the third is left to do.
    WriteHostFile(machine.C("REPLACE0.JRN"),
                  "commit\r\nC:\\DOCS\\README.$R5\r\nC:\\DOCS\\README.TXT\r\n");
    // The save tries to finish the earlier one first, and this makes that rename fail. The failure
    // is used up there, so the recovery below succeeds without clearing it.
    dos::InjectFailure(dos::FileOperation::Rename, "C:\\DOCS\\README.$R5");
    EXPECT_EQ(SaveTextFile("C:\\DOCS\\README.TXT", "new\r\n"), SaveResult::Waiting);
    EXPECT_EQ(ReadHostFile(machine.C("DOCS/README.TXT")), "old\r\n");
    EXPECT_TRUE(dos::RecoverFileReplacements());
    EXPECT_EQ(ReadHostFile(machine.C("DOCS/README.TXT")), "earlier save\r\n");
    EXPECT_EQ(SaveTextFile("C:\\DOCS\\README.TXT", "new\r\n"), SaveResult::Saved);
}

struct FailureCase {
    const char* name;
    // Each failure is an operation, a colon and a DOS path, with semicolons between several. An @2
    // at the end lets the first such operation pass and fails the second.
    const char* failures;  // as WIN_FAIL gives them
    // Extension for the previous version, or null to keep none.
    const char* keep;
    SaveResult result;
    const char* kept;  // README.SYD afterwards: the kept copy goes first, the file after it
};

// TextFileTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class TextFileSaveFailure : public TextFileTest,
                            public ::testing::WithParamInterface<FailureCase> {};

// Whichever step fails, the file is as it was and no holding file or journal is left, or, when
// not even the holding file would go, the next start removes it.
TEST_P(TextFileSaveFailure, LeavesTheFileAsItWas)
{
    const FailureCase& c = GetParam();
    WriteHostFile(machine.C("DOCS/README.TXT"), "old\r\n");
    WriteHostFile(machine.C("DOCS/README.SYD"), "older\r\n");
    ASSERT_TRUE(dos::InjectFailuresFromText(c.failures));
    EXPECT_EQ(SaveTextFile("C:\\DOCS\\README.TXT", "new\r\n", c.keep), c.result);
    // Recovery renames and removes through the same file operations, so a failure still set could
    // stop it too.
    dos::ClearInjectedFailures();
    EXPECT_EQ(ReadHostFile(machine.C("DOCS/README.TXT")), "old\r\n");
    EXPECT_EQ(ReadHostFile(machine.C("DOCS/README.SYD")), c.kept);
    EXPECT_TRUE(dos::RecoverFileReplacements());
    // Checked only after recovery, since a holding file that could not be removed is still in the
    // folder until then.
    EXPECT_EQ(FilesIn(machine.C("DOCS")), (std::set<std::string>{"README.TXT", "README.SYD"}));
    EXPECT_FALSE(dos::ReplacementsPending());
}

// Failures up to the commit of the holding file give CannotWrite, and failed renames give
// CannotReplace. With SYD, README.$R0 holds first the kept copy and then the new text. So failing
// its first rename leaves README.SYD as "older", while failing the second, @2, comes after the
// copy took its name and leaves "old" in both files.
INSTANTIATE_TEST_SUITE_P(
    Steps, TextFileSaveFailure,
    ::testing::Values(FailureCase{"Journal", "open-write:C:\\REPLACE0.JR$", nullptr,
                                  SaveResult::CannotWrite, "older\r\n"},
                      FailureCase{"CreatingTheNewFile", "open-write:C:\\DOCS\\README.$R0", nullptr,
                                  SaveResult::CannotWrite, "older\r\n"},
                      FailureCase{"WritingIt", "write:C:\\DOCS\\README.$R0", nullptr,
                                  SaveResult::CannotWrite, "older\r\n"},
                      FailureCase{"CommittingIt", "commit:C:\\DOCS\\README.$R0", nullptr,
                                  SaveResult::CannotWrite, "older\r\n"},
                      FailureCase{"NamingTheNew", "rename:C:\\DOCS\\README.$R0", nullptr,
                                  SaveResult::CannotReplace, "older\r\n"},
                      FailureCase{"NamingTheNewAndRemovingIt",
                                  "rename:C:\\DOCS\\README.$R0;remove:C:\\DOCS\\README.$R0",
                                  nullptr, SaveResult::CannotReplace, "older\r\n"},
                      FailureCase{"WritingTheKeptCopy", "write:C:\\DOCS\\README.$R0", "SYD",
                                  SaveResult::CannotWrite, "older\r\n"},
                      FailureCase{"NamingTheKeptCopy", "rename:C:\\DOCS\\README.$R0", "SYD",
                                  SaveResult::CannotReplace, "older\r\n"},
                      FailureCase{"NamingTheNewAfterTheKeptCopy", "rename:C:\\DOCS\\README.$R0@2",
                                  "SYD", SaveResult::CannotReplace, "old\r\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
