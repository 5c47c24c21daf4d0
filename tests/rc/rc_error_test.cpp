// Malformed scripts: each gives one clear error at the right line, and the rc program turns it
// into FILE:LINE, a non-zero exit and no output file.
#include "rc_test_support.h"

#include <sys/wait.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace rc::test {
namespace {

// Runs broken scripts first through the parser in this process, then through the built rc program,
// and checks what is reported. A table row goes to parseError, which records a test failure if the
// script compiles, and the error it returns is compared by line, message part and path. Errors
// that need a header or icon on disk have their own tests with a ScratchDir. The program tests
// share RunRc, which turns a shell run into an exit code and the text of stderr, so the scratch
// folder has to outlive the call.
struct ErrorCase {
    const char* script;
    int line;
    const char* message;  // a part of the message
};

class RcError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RcError, ReportsLineAndCause)
{
    const ErrorCase& c = GetParam();
    const outcome::Error d = parseError(c.script);
    EXPECT_EQ(d.line, c.line) << c.script << "\n-> " << d.message;
    EXPECT_NE(d.message.find(c.message), std::string::npos) << "message: " << d.message;
    EXPECT_EQ(d.path, "/nonexistent/test.rc");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RcError,
    ::testing::Values(
        ErrorCase{"D DIALOG 0, 0, 1, 1\nSTYLE WS_CHILD | WS_TABSTP\nBEGIN END", 2,
                  "unknown name 'WS_TABSTP'"},
        ErrorCase{"D DIALOG 0, 0, 1, 1\nBEGIN\n PUSHBUTTON \"OK\" 1, 0, 0, 1, 1\nEND", 3,
                  "expected ','"},
        ErrorCase{"D DIALOG 0, 0, 1, 1\nBEGIN\n LTEXT \"open, 1, 0, 0, 1, 1\nEND", 3,
                  "unterminated string"},
        ErrorCase{"D DIALOG 0, 0, 1, 1\nBEGIN\n\n CHECKBOX \"x\", 1, 0, 0, 1, 1\nEND", 4,
                  "unknown control statement"},
        ErrorCase{"D DIALOG 0, 0, 1, 1\nBEGIN\n PUSHBUTTON \"OK\", 1, 0, 0, 1, 1\n", 4,
                  "has no END"},
        ErrorCase{"D DIALOG 0, 0, 1, 1\nPUSHBUTTON \"OK\", 1, 0, 0, 1, 1\nEND", 2,
                  "expected BEGIN"},
        ErrorCase{"Main DIALOG 0, 0, 1, 1 BEGIN END\nMAIN DIALOG 0, 0, 1, 1 BEGIN END", 2,
                  "already defined on line 1"},
        ErrorCase{"B BITMAP \"b.bmp\"", 1,
                  "unsupported resource type 'BITMAP' (only DIALOG, ICON and MENU are)"},
        ErrorCase{"D DIALOG 0, 0, 1, 1\nMENU Main\nBEGIN END", 2, "menus are not supported"},
        ErrorCase{"#define IDD_MAIN 100\nIDD_MAIN DIALOG 0, 0, 1, 1 BEGIN END", 2,
                  "numeric resource ids"},
        ErrorCase{"D DIALOG 0, 40000, 1, 1 BEGIN END", 1, "y 40000 is out of range"},
        ErrorCase{"D DIALOG 0, 0, 1, 1 BEGIN\n PUSHBUTTON \"x\", 70000, 0, 0, 1, 1\nEND", 2,
                  "control id 70000"},
        ErrorCase{"D DIALOG 0, 0, 1, 1 BEGIN\n CONTROL \"\", 1, BorShade, 1, 0, 0, 1, 1\nEND", 2,
                  "in quotes"},
        ErrorCase{"D DIALOG 0, 0, 1, 1 BEGIN\n CONTROL \"\", 1, \"BorShade\", 1, 0, 0, 1\nEND", 3,
                  "expected ','"},
        ErrorCase{"D DIALOG 0, 0, 1, 1 BEGIN\n PUSHBUTTON \"x\", 1, 0, 0, 1, 1, 2, 3\nEND", 2,
                  "control statement"},
        ErrorCase{"\n#if 0\nD DIALOG 0, 0, 1, 1 BEGIN END\n#endif", 2, "#if is not supported"},
        ErrorCase{"#include \"missing.h\"", 1, "cannot open include file"},
        ErrorCase{"/* never closed\nD DIALOG 0, 0, 1, 1 BEGIN END", 1, "unterminated comment"},
        ErrorCase{"D DIALOG 0, 0, 1, 1 STYLE 0x BEGIN END", 1, "malformed number"},
        ErrorCase{"D DIALOG 0, 0, 1, 1 STYLE 0x100000000 BEGIN END", 1, "32 bits"},
        ErrorCase{"#define LOOP LOOP | 1\nD DIALOG 0, 0, 1, 1 STYLE LOOP BEGIN END", 2,
                  "expands into itself"},
        ErrorCase{"I ICON \"missing.ico\"", 1, "cannot read icon file"},
        ErrorCase{"I ICON missing.ico", 1, "in quotes"}));

TEST(RcError, InAnIncludedHeaderNamesTheHeader)
{
    ScratchDir dir;
    // The bad number is on the header's third line while the #include is on the script's first, so
    // a mix-up of the two positions shows. The macro is not used anywhere: its #define alone must
    // raise the error.
    dir.write("ids.h", "// ids\n\n#define BAD 12ab\n");
    const outcome::Error d = parseError("#include \"ids.h\"\n", dir.path());
    EXPECT_EQ(d.path, dir.path() / "ids.h");
    EXPECT_EQ(d.line, 3);
}

TEST(RcError, IconFileThatIsNoIco)
{
    ScratchDir dir;
    // An .ICO file starts with the bytes 0, 0, 1, 0. This text is 41 bytes, longer than the 22
    // that an icon header with one entry takes, so it is the contents and not a short file that
    // must be refused.
    dir.write("picture.ico", "BM this is a bitmap, not an icon file....");
    const outcome::Error d = parseError("I ICON \"picture.ico\"", dir.path());
    EXPECT_NE(d.message.find("is not an .ICO file"), std::string::npos) << d.message;
}

// The rc program, as the build runs it.
struct RunResult {
    // -1 marks a run without a normal exit; real exit codes are 0 to 255.
    int exitCode = -1;
    std::string errors;
};

// The paths stand in single quotes so that blanks in them do not split an argument. Each run
// overwrites stderr.txt in the scratch folder, so the result holds the messages of that run only.
RunResult RunRc(const ScratchDir& dir, const std::filesystem::path& input,
                const std::filesystem::path& output)
{
    const std::filesystem::path errors = dir.path() / "stderr.txt";
    const std::string command = std::string("'") + RC_PROGRAM + "' '" + input.string() + "' -o '" +
                                output.string() + "' 2>'" + errors.string() + "'";
    // std::system gives a wait status, not the exit code, so the return statement has to unpack it
    // with WIFEXITED and WEXITSTATUS.
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::ostringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(RcProgram, MalformedScriptFailsWithFileAndLineAndLeavesNoOutput)
{
    ScratchDir dir;
    const auto script = dir.write(
        "broken.rc", "D DIALOG 0, 0, 10, 10\nBEGIN\n    EDITTEXT 1, 0, 0, 5, 5, ES_BOGUS\nEND\n");
    // The output exists before the run, so the last check proves that a failing rc removes an old
    // file, not merely that it writes none.
    const auto output = dir.write("broken.cpp", "// left from an earlier build\n");
    const RunResult result = RunRc(dir, script, output);
    EXPECT_NE(result.exitCode, 0);
    // Compares the whole of stderr, so a second message or a missing newline fails too.
    EXPECT_EQ(result.errors, script.string() + ":3: error: unknown name 'ES_BOGUS'\n");
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(RcProgram, WritesTheSourceAndLeavesAnUnchangedOneAlone)
{
    ScratchDir dir;
    const auto script =
        dir.write("good.rc", "D DIALOG 0, 0, 10, 10\nBEGIN\n    EDITTEXT 1, 0, 0, 5, 5\nEND\n");
    const auto output = dir.path() / "good.cpp";
    ASSERT_EQ(RunRc(dir, script, output).exitCode, 0);
    std::ifstream in(output);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("ModuleResources()"), std::string::npos);
    EXPECT_NE(text.str().find("{\"EDIT\", \"\", 1, 0, 0, 5, 5, 0x50810000u}"), std::string::npos)
        << text.str();

    const auto written = std::filesystem::last_write_time(output);
    // Without the pause a rewrite could fall within the same tick of the file clock and leave an
    // equal time, and the comparison below would miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(RunRc(dir, script, output).exitCode, 0);
    EXPECT_EQ(std::filesystem::last_write_time(output), written);
}

TEST(RcProgram, WrongArgumentsPrintUsage)
{
    ScratchDir dir;
    // The empty path reaches the shell as '', so rc is given the input name, -o and an empty
    // output name.
    const RunResult result = RunRc(dir, "only-one-argument.rc", "");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.errors.find("usage: rc INPUT.rc -o OUTPUT.cpp"), std::string::npos)
        << result.errors;
}

}  // namespace
}  // namespace rc::test
