// DOS paths on a machine: full forms, resolution to host files, and the errors that bad
// paths give.
#include "dos/dos_path.h"

#include "dos/host_path.h"
#include "dos_test_machine.h"

#include <cstdlib>

namespace {

using dos_test::TempMachine;

// A null full picks the refusal branch of the loop; error is compared in both branches, so
// accepted rows must carry None.
struct FullPathCase {
    const char* path;
    const char* full;  // null: the path is refused
    dos::PathError error;
};

// GoogleTest builds a fresh fixture for each test. Its two current directories decide where
// rootless paths start: "win.ini" in C:\WINDOWS\SYSTEM, "D:letter.txt" in D:\DATA.
class DosPathTest : public ::testing::Test {
protected:
    DosPathTest()
    {
        dos::SetContextDirectory(machine.Context(), "C:\\WINDOWS\\SYSTEM");
        // Drives count from A as 0, so index 3 is D; the text leaves the drive letter out.
        machine.Context().currentDirectory[3] = "\\DATA";  // D:\DATA
    }

    TempMachine machine = TempMachine::FromImage();
};

TEST_F(DosPathTest, FullFormsOfPaths)
{
    // The name breaks the eight-letter limit too, yet its row expects TooLong: the length has to
    // be judged before the names.
    const std::string longName(150, 'A');
    std::string deepPath = "C:";
    // Grows by 9 from 2 characters and stops at 2 + 14 * 9 = 128. Each name is good by itself, so
    // the length alone refuses it.
    while (deepPath.size() < 125)
        deepPath += "\\ABCDEFGH";
    // Accepted forms come out in upper case, without doubled or closing backslashes, though the
    // root keeps its own. Two dots take back one name, but going above the root is PathNotFound. A
    // digit as the drive is InvalidName, while a letter with no drive behind it is DriveNotMapped.
    // Names are held to eight characters, one dot and three more; later rows put refused
    // characters into otherwise good names.
    const FullPathCase cases[] = {
        {"C:\\VARNOCK", "C:\\VARNOCK", dos::PathError::None},
        {"c:\\varnock\\varnock.ini", "C:\\VARNOCK\\VARNOCK.INI", dos::PathError::None},
        {"C:\\VARNOCK\\", "C:\\VARNOCK", dos::PathError::None},
        {"C:\\\\VARNOCK\\\\README.TXT", "C:\\VARNOCK\\README.TXT", dos::PathError::None},
        {"C:\\VARNOCK\\SUB\\..", "C:\\VARNOCK", dos::PathError::None},
        {"C:\\VARNOCK\\..", "C:\\", dos::PathError::None},
        {"C:\\VARNOCK\\.\\README.TXT", "C:\\VARNOCK\\README.TXT", dos::PathError::None},
        {"C:\\", "C:\\", dos::PathError::None},
        {"C:", "C:\\WINDOWS\\SYSTEM", dos::PathError::None},
        {"win.ini", "C:\\WINDOWS\\SYSTEM\\WIN.INI", dos::PathError::None},
        {"..\\win.ini", "C:\\WINDOWS\\WIN.INI", dos::PathError::None},
        {"\\autoexec.bat", "C:\\AUTOEXEC.BAT", dos::PathError::None},
        {"D:letter.txt", "D:\\DATA\\LETTER.TXT", dos::PathError::None},
        {"a:readme.txt", "A:\\README.TXT", dos::PathError::None},
        {"C:\\README.", "C:\\README", dos::PathError::None},
        {"C:\\..", nullptr, dos::PathError::PathNotFound},
        {"E:\\", nullptr, dos::PathError::DriveNotMapped},
        {"F:FILE.TXT", nullptr, dos::PathError::DriveNotMapped},
        {"1:\\X", nullptr, dos::PathError::InvalidName},
        {"C:\\VARNOCKLONG", nullptr, dos::PathError::InvalidName},
        {"C:\\VARNOCK\\README.TEXT", nullptr, dos::PathError::InvalidName},
        {"C:\\A.B.C", nullptr, dos::PathError::InvalidName},
        {"C:\\.VRC", nullptr, dos::PathError::InvalidName},
        {"C:\\...", nullptr, dos::PathError::InvalidName},
        {"C:\\MY FILE", nullptr, dos::PathError::InvalidName},
        {"C:\\A\"B", nullptr, dos::PathError::InvalidName},
        {"C:\\A*B", nullptr, dos::PathError::InvalidName},
        {"C:\\A?", nullptr, dos::PathError::InvalidName},
        {"C:\\A+B", nullptr, dos::PathError::InvalidName},
        {"C:\\A,B", nullptr, dos::PathError::InvalidName},
        {"C:/WINDOWS", nullptr, dos::PathError::InvalidName},
        {"C:\\A:B", nullptr, dos::PathError::InvalidName},
        {"C:\\A;B", nullptr, dos::PathError::InvalidName},
        {"C:\\A<B", nullptr, dos::PathError::InvalidName},
        {"C:\\A=B", nullptr, dos::PathError::InvalidName},
        {"C:\\A>B", nullptr, dos::PathError::InvalidName},
        {"C:\\A[B]", nullptr, dos::PathError::InvalidName},
        {"C:\\A|B", nullptr, dos::PathError::InvalidName},
        {"C:\\A\tB", nullptr, dos::PathError::InvalidName},
        {"C:\\A\x01"
         "B",
         nullptr, dos::PathError::InvalidName},
        {"C:\\CAF\xC9", nullptr, dos::PathError::InvalidName},
        {"", nullptr, dos::PathError::NotFound},
        {longName.c_str(), nullptr, dos::PathError::TooLong},
        {deepPath.c_str(), nullptr, dos::PathError::TooLong},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        dos::PathError error = dos::PathError::None;
        const auto full = dos::FullDosPath(test.path, &error);
        if (test.full) {
            // A fatal assertion, since the next line reads the value; when it fails, the rows
            // after it are not run.
            ASSERT_TRUE(full.has_value());
            EXPECT_EQ(*full, test.full);
        } else {
            EXPECT_FALSE(full.has_value());
        }
        EXPECT_EQ(error, test.error);
    }
}

TEST_F(DosPathTest, PathsUpToTheDosLimitAreAccepted)
{
    std::string path = "C:";
    while (path.size() + 9 <= dos::kMaxFullPath)
        path += "\\ABCDEFGH";
    ASSERT_LE(path.size(), dos::kMaxFullPath);
    // Guards against a limit so small that the loop proves little: at least eleven names are
    // needed, as 2 + 11 * 9 = 101.
    ASSERT_GT(path.size(), 99u);
    const auto full = dos::FullDosPath(path);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(*full, path);
}

// The expected host path is joined to the machine folder before it is compared, and carries the
// spelling of the host entry, not that of the DOS path.
struct ResolveCase {
    const char* path;
    const char* host;  // relative to the machine folder; null: no such entry
    dos::PathError error;
};

TEST_F(DosPathTest, ResolvesToHostEntriesWithoutRegardToCase)
{
    dos_test::WriteHostFile(machine.C("lower/mixed.Txt"), "x");
    dos_test::WriteHostFile(machine.C("Program Files/Readme.txt"), "x");
    // A missing last name is NotFound, while a missing folder on the way, or a file used as one,
    // is PathNotFound. A closing backslash asks for a folder: it is accepted after WINDOWS but
    // refused after AUTOEXEC.BAT, although FullDosPath drops it from the full form.
    const ResolveCase cases[] = {
        {"C:\\WINDOWS\\WIN.INI", "drive_c/WINDOWS/WIN.INI", dos::PathError::None},
        {"c:\\windows\\system\\vga.drv", "drive_c/WINDOWS/SYSTEM/VGA.DRV", dos::PathError::None},
        {"C:\\LOWER\\MIXED.TXT", "drive_c/lower/mixed.Txt", dos::PathError::None},
        {"C:\\PROGRA~1\\README.TXT", "drive_c/Program Files/Readme.txt", dos::PathError::None},
        {"C:\\", "drive_c", dos::PathError::None},
        {"D:\\", "drive_d", dos::PathError::None},
        {"C:\\WINDOWS\\", "drive_c/WINDOWS", dos::PathError::None},
        {"vga.drv", "drive_c/WINDOWS/SYSTEM/VGA.DRV", dos::PathError::None},
        {"C:\\WINDOWS\\NOFILE.INI", nullptr, dos::PathError::NotFound},
        {"C:\\NODIR\\WIN.INI", nullptr, dos::PathError::PathNotFound},
        {"C:\\AUTOEXEC.BAT\\X", nullptr, dos::PathError::PathNotFound},
        {"C:\\AUTOEXEC.BAT\\", nullptr, dos::PathError::PathNotFound},
        {"E:\\WIN.INI", nullptr, dos::PathError::DriveNotMapped},
        {"C:\\WIN?.INI", nullptr, dos::PathError::InvalidName},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        dos::PathError error = dos::PathError::None;
        const auto host = dos::ResolveExisting(test.path, &error);
        if (test.host) {
            ASSERT_TRUE(host.has_value());
            // lexically_normal tidies separators and dots without touching the disk and leaves
            // case alone, so the host spelling is still compared.
            EXPECT_EQ(host->lexically_normal(), (machine.Folder() / test.host).lexically_normal());
        } else {
            EXPECT_FALSE(host.has_value());
        }
        EXPECT_EQ(error, test.error);
    }
}

TEST_F(DosPathTest, NewEntriesAreCreatedUnderUpperCaseNames)
{
    dos_test::WriteHostFile(machine.C("lower/mixed.Txt"), "x");
    EXPECT_EQ(dos::ResolveForCreate("C:\\varnock\\new.txt"), machine.C("VARNOCK/NEW.TXT"));
    // An existing entry keeps its host spelling; an upper-case name here would mean a second file
    // beside it on a host that tells case apart.
    EXPECT_EQ(dos::ResolveForCreate("C:\\lower\\MIXED.TXT"), machine.C("lower/mixed.Txt"));
    dos::PathError error = dos::PathError::None;
    EXPECT_FALSE(dos::ResolveForCreate("C:\\NODIR\\NEW.TXT", &error));
    EXPECT_EQ(error, dos::PathError::PathNotFound);
    // The root has no name to create. error still holds the PathNotFound of the call before, so it
    // is not compared again.
    EXPECT_FALSE(dos::ResolveForCreate("C:\\", &error));
}

TEST_F(DosPathTest, AHostFileThatVanishedIsNotFound)
{
    // The lookup succeeds once before the file goes, so an answer remembered from this call would
    // show up as wrong after the removal.
    ASSERT_TRUE(dos::ResolveExisting("C:\\VARNOCK\\ORDER.FRM"));
    std::filesystem::remove(machine.C("VARNOCK/ORDER.FRM"));
    dos::PathError error = dos::PathError::None;
    EXPECT_FALSE(dos::ResolveExisting("C:\\VARNOCK\\ORDER.FRM", &error));
    EXPECT_EQ(error, dos::PathError::NotFound);
    EXPECT_EQ(dos::access("C:\\VARNOCK\\ORDER.FRM", 0), -1);
}

TEST_F(DosPathTest, FullpathFillsTheCallersBuffer)
{
    char buffer[100];
    EXPECT_STREQ(dos::_fullpath(buffer, "C:\\VARNOCK\\SUB\\..", sizeof buffer), "C:\\VARNOCK");
    EXPECT_STREQ(dos::_fullpath(buffer, "C:\\VARNOCK\\..", sizeof buffer), "C:\\");
    EXPECT_STREQ(dos::_fullpath(buffer, "..", sizeof buffer), "C:\\WINDOWS");
    EXPECT_EQ(dos::_fullpath(buffer, "C:\\VARNOCK", 10), nullptr);  // needs 11 bytes
    EXPECT_STREQ(dos::_fullpath(buffer, "C:\\VARNOCK", 11), "C:\\VARNOCK");
    EXPECT_EQ(dos::_fullpath(buffer, "C:\\A|B", sizeof buffer), nullptr);
    EXPECT_EQ(dos::_fullpath(buffer, "Q:\\", sizeof buffer), nullptr);
    // With a null buffer the result is allocated, and the size of 0 sets no limit. The caller owns
    // it and gives it back with free.
    char* allocated = dos::_fullpath(nullptr, "readme.txt", 0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_STREQ(allocated, "C:\\WINDOWS\\SYSTEM\\README.TXT");
    std::free(allocated);
}

// A plain TEST, because the fixture would build a machine before the body runs.
TEST(DosPathWithoutMachine, EveryPathIsRefused)
{
    // With no current machine there are no drives, so even C: is DriveNotMapped, and access and
    // fopen fail with -1 and null.
    dos::SetCurrentMachine(nullptr);
    dos::PathError error = dos::PathError::None;
    EXPECT_FALSE(dos::FullDosPath("C:\\", &error));
    EXPECT_EQ(error, dos::PathError::DriveNotMapped);
    EXPECT_EQ(dos::access("C:\\", 0), -1);
    EXPECT_EQ(dos::fopen("C:\\AUTOEXEC.BAT", "r"), nullptr);
}

}  // namespace
