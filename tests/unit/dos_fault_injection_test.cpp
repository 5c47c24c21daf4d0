// The fault seam: each operation that a test or WIN_FAIL can make fail.
#include "dos/host_file.h"
#include "dos_test_machine.h"

#include <cstdlib>

namespace {

using dos_test::ReadHostFile;
using dos_test::TempMachine;
namespace fs = std::filesystem;

// Arms a failure for one kind of operation on one DOS path, then checks that the matching call
// fails, that the host disk stays as it was, and that the next call works again. The fixture tests
// go through the dos file calls, while the last one feeds text to the parser and asks the seam
// directly. A failure is used up when it strikes, so the order of calls within a test matters.
// GoogleTest builds a new fixture for each test, so no test sees the files another one changed.
class DosFaultInjectionTest : public ::testing::Test {
protected:
    TempMachine machine = TempMachine::FromImage();
};

TEST_F(DosFaultInjectionTest, OpenReadAndOpenWrite)
{
    // Armed in capitals but opened in lower case: the match is on the DOS name, whatever case the
    // caller used.
    dos::InjectFailure(dos::FileOperation::OpenRead, "C:\\CONFIG.SYS");
    EXPECT_EQ(dos::fopen("c:\\config.sys", "r"), nullptr);
    dos::FILE* file = dos::fopen("c:\\config.sys", "r");  // the failure was used up
    ASSERT_NE(file, nullptr);
    dos::fclose(file);

    dos::InjectFailure(dos::FileOperation::OpenWrite, "C:\\VARNOCK\\VARNOCK.INI");
    // Relative paths compare by their full form.
    ASSERT_EQ(dos::chdir("C:\\VARNOCK"), 0);
    file = dos::fopen("varnock.ini", "r");  // reading is another operation
    ASSERT_NE(file, nullptr);
    dos::fclose(file);
    // Opening for write would normally empty the file, so the failure has to strike before the
    // host file is touched.
    EXPECT_EQ(dos::fopen("varnock.ini", "w"), nullptr);
    EXPECT_EQ(ReadHostFile(machine.C("VARNOCK/VARNOCK.INI")), "C:\\VARNOCK\r\n");  // not emptied
}

TEST_F(DosFaultInjectionTest, WriteFailsTheStream)
{
    // The count of 2 lets the first write through and fails the second.
    dos::InjectFailure(dos::FileOperation::Write, "C:\\VARNOCK\\WINDIR.VRB", 2);
    dos::FILE* file = dos::fopen("C:\\VARNOCK\\WINDIR.VRB", "wt");
    ASSERT_NE(file, nullptr);
    // Seven letters and the newline make 8; a carriage return added by text mode is not counted.
    EXPECT_EQ(dos::fprintf(file, "%s\n", "WIN.INI"), 8);
    EXPECT_EQ(dos::ferror(file), 0);
    EXPECT_LT(dos::fprintf(file, "%s\n", "SYSTEM"), 0);
    EXPECT_EQ(dos::ferror(file), 1);
    // No failure is armed any more, but the stream remembers the earlier one, so a caller that
    // checks just the close still learns of it.
    EXPECT_EQ(dos::fclose(file), EOF);
}

TEST_F(DosFaultInjectionTest, RenameRemoveAndMakeDirectory)
{
    dos::InjectFailure(dos::FileOperation::Rename, "C:\\CONFIG.SYS");
    EXPECT_EQ(dos::rename("C:\\CONFIG.SYS", "C:\\CONFIG.BAK"), -1);
    EXPECT_TRUE(fs::exists(machine.C("CONFIG.SYS")));
    // This rename must succeed, since the remove steps below work on CONFIG.BAK.
    EXPECT_EQ(dos::rename("C:\\CONFIG.SYS", "C:\\CONFIG.BAK"), 0);

    dos::InjectFailure(dos::FileOperation::Remove, "C:\\CONFIG.BAK");
    EXPECT_EQ(dos::remove("C:\\CONFIG.BAK"), -1);
    EXPECT_TRUE(fs::exists(machine.C("CONFIG.BAK")));
    EXPECT_EQ(dos::remove("C:\\CONFIG.BAK"), 0);

    // The path names nothing yet, so arming cannot depend on the target being there.
    dos::InjectFailure(dos::FileOperation::MakeDirectory, "C:\\BACKUP");
    EXPECT_EQ(dos::mkdir("c:\\backup"), -1);
    EXPECT_FALSE(fs::exists(machine.C("BACKUP")));
    EXPECT_EQ(dos::mkdir("c:\\backup"), 0);
}

TEST_F(DosFaultInjectionTest, TheNthOperationFails)
{
    dos::InjectFailure(dos::FileOperation::OpenRead, "C:\\AUTOEXEC.BAT", 3);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        dos::FILE* file = dos::fopen("C:\\AUTOEXEC.BAT", "r");
        // Attempts 1 and 2 open, 3 returns null, and 4 opens again because the count is spent.
        EXPECT_EQ(file == nullptr, attempt == 3) << attempt;
        if (file)
            dos::fclose(file);
    }
}

TEST_F(DosFaultInjectionTest, TheHelperForOtherPlatformCodeConsultsTheSeam)
{
    dos::InjectFailure(dos::FileOperation::OpenRead, "C:\\WINDOWS\\WIN.INI");
    dos::DosError error = dos::DosError::None;
    EXPECT_FALSE(dos::OpenDosFile("C:\\WINDOWS\\WIN.INI", dos::OpenMode::ReadExisting, &error));
    EXPECT_EQ(error, dos::DosError::AccessDenied);
    const auto opened =
        dos::OpenDosFile("C:\\windows\\win.ini", dos::OpenMode::ReadExisting, &error);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->dosPath, "C:\\WINDOWS\\WIN.INI");
    EXPECT_EQ(opened->hostPath, machine.C("WINDOWS/WIN.INI"));

    // With nothing armed the real causes show: a missing file in a good folder differs from a
    // missing folder, which even CreateTruncate does not make.
    EXPECT_FALSE(dos::OpenDosFile("C:\\WINDOWS\\NONE.INI", dos::OpenMode::ReadExisting, &error));
    EXPECT_EQ(error, dos::DosError::FileNotFound);
    EXPECT_FALSE(dos::OpenDosFile("C:\\NONE\\X.INI", dos::OpenMode::CreateTruncate, &error));
    EXPECT_EQ(error, dos::DosError::PathNotFound);
}

TEST(DosFaultInjectionText, ParsesTheWinFailForm)
{
    auto machine = TempMachine::FromImage();
    // Items are operation:path with an optional @count, parted by semicolons; a space after one
    // and a trailing one are both accepted.
    const auto armed = dos::InjectFailuresFromText(
        "rename:C:\\CONFIG.SYS; write:C:\\VARNOCK\\WINDIR.VRB@2;open-read:c:\\autoexec.bat;"
        "open-write:C:\\X.TXT;remove:C:\\Y.TXT;mkdir:C:\\Z;copy:A:\\BWCC.DLL;");
    ASSERT_TRUE(armed) << armed.error().message;
    EXPECT_TRUE(dos::ShouldFail(dos::FileOperation::Rename, "c:\\config.sys"));
    // Asking counts as an operation: with @2 the first question gets false and the second true.
    EXPECT_FALSE(dos::ShouldFail(dos::FileOperation::Write, "C:\\VARNOCK\\WINDIR.VRB"));
    EXPECT_TRUE(dos::ShouldFail(dos::FileOperation::Write, "C:\\VARNOCK\\WINDIR.VRB"));
    EXPECT_TRUE(dos::ShouldFail(dos::FileOperation::OpenRead, "C:\\AUTOEXEC.BAT"));
    EXPECT_TRUE(dos::ShouldFail(dos::FileOperation::OpenWrite, "C:\\X.TXT"));
    EXPECT_TRUE(dos::ShouldFail(dos::FileOperation::Remove, "C:\\Y.TXT"));
    EXPECT_TRUE(dos::ShouldFail(dos::FileOperation::MakeDirectory, "C:\\Z"));
    EXPECT_TRUE(dos::ShouldFail(dos::FileOperation::Copy, "A:\\BWCC.DLL"));
    EXPECT_FALSE(dos::ShouldFail(dos::FileOperation::Copy, "A:\\BWCC.DLL"));

    // In turn: unknown operation, no colon, empty path, empty count, zero count, and a count that
    // is no number.
    for (const char* bad : {"delete:C:\\X", "rename", "rename:", "rename:C:\\X@", "rename:C:\\X@0",
                            "rename:C:\\X@two"}) {
        SCOPED_TRACE(bad);
        const auto refused = dos::InjectFailuresFromText(bad);
        ASSERT_FALSE(refused);
        EXPECT_FALSE(refused.error().message.empty());
    }
    // A malformed list arms nothing, not even its good items.
    EXPECT_FALSE(dos::InjectFailuresFromText("remove:C:\\Q.TXT;bogus:C:\\R"));
    EXPECT_FALSE(dos::ShouldFail(dos::FileOperation::Remove, "C:\\Q.TXT"));

    ::setenv("WIN_FAIL", "mkdir:C:\\FROMENV", 1);
    EXPECT_TRUE(dos::InjectFailuresFromEnvironment());
    ::setenv("WIN_FAIL", "bogus:C:\\R", 1);
    const auto refused = dos::InjectFailuresFromEnvironment();
    ::unsetenv("WIN_FAIL");
    // WIN_FAIL is unset before this check, because a failed ASSERT returns at once and would leave
    // the variable set for later tests.
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "WIN_FAIL: unknown operation \"bogus\"");
    // Armed by the first, valid list: refusing the second list does not disarm it.
    EXPECT_TRUE(dos::ShouldFail(dos::FileOperation::MakeDirectory, "C:\\FROMENV"));
}

}  // namespace
