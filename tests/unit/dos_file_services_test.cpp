// rename, remove, mkdir, rmdir, the current drive and directory.
#include "dos_test_machine.h"

#include <cstdlib>

namespace {

using dos_test::ReadHostFile;
using dos_test::TempMachine;
using dos_test::WriteHostFile;
namespace fs = std::filesystem;

class DosFileServicesTest : public ::testing::Test {
protected:
    TempMachine machine = TempMachine::FromImage();
};

TEST_F(DosFileServicesTest, RenameFailsWhenTheTargetExistsOrTheSourceDoesNot)
{
    EXPECT_EQ(dos::rename("c:\\config.sys", "c:\\config.bak"), 0);
    EXPECT_FALSE(fs::exists(machine.C("CONFIG.SYS")));
    EXPECT_TRUE(fs::exists(machine.C("CONFIG.BAK")));
    EXPECT_EQ(dos::rename("c:\\config.sys", "c:\\config.old"), -1);    // source gone
    EXPECT_EQ(dos::rename("c:\\autoexec.bat", "c:\\config.bak"), -1);  // target exists
    EXPECT_EQ(dos::rename("c:\\autoexec.bat", "C:\\WINDOWS"), -1);     // a folder too
    EXPECT_EQ(dos::rename("c:\\autoexec.bat", "c:\\nodir\\x.bat"), -1);
    EXPECT_EQ(dos::rename("c:\\autoexec.bat", "d:\\autoexec.bat"),
              -1);  // DOS moves within a drive only
    EXPECT_EQ(dos::rename("c:\\autoexec.bat", "c:\\bad|name"), -1);
    EXPECT_TRUE(fs::exists(machine.C("AUTOEXEC.BAT")));

    // Within a drive a file may change folder, and a folder its name.
    EXPECT_EQ(dos::rename("C:\\CONFIG.BAK", "C:\\TEMP\\CONFIG.SYS"), 0);
    EXPECT_TRUE(fs::exists(machine.C("TEMP/CONFIG.SYS")));
    EXPECT_EQ(dos::rename("C:\\TEMP", "C:\\TMP"), 0);
    EXPECT_TRUE(fs::exists(machine.C("TMP/CONFIG.SYS")));
}

TEST_F(DosFileServicesTest, RenameKeepsTheDosAttributes)
{
    if (!dos_test::SetDosAttribute(machine.C("AUTOEXEC.BAT"), "0x21"))
        GTEST_SKIP() << "no extended attributes here";
    EXPECT_EQ(dos::rename("C:\\AUTOEXEC.BAT", "C:\\AUTOEXEC.BAK"), 0);
    dos::find_t entry{};
    ASSERT_EQ(dos::_dos_findfirst("C:\\AUTOEXEC.BAK", 0, &entry), 0u);
    EXPECT_EQ(entry.attrib, 0x21);
    // A read-only file is no target to rename onto.
    WriteHostFile(machine.C("NEW.BAT"), "x");
    EXPECT_EQ(dos::rename("C:\\NEW.BAT", "C:\\AUTOEXEC.BAK"), -1);
}

TEST_F(DosFileServicesTest, RemoveTakesFilesOnly)
{
    EXPECT_EQ(dos::remove("C:\\VARNOCK\\ORDER.FRM"), 0);
    EXPECT_FALSE(fs::exists(machine.C("VARNOCK/ORDER.FRM")));
    EXPECT_EQ(dos::remove("C:\\VARNOCK\\ORDER.FRM"), -1);
    EXPECT_EQ(dos::unlink("C:\\VARNOCK\\README.TXT"), 0);
    EXPECT_EQ(dos::remove("C:\\VARNOCK"), -1);
    EXPECT_EQ(dos::remove("C:\\"), -1);
    EXPECT_EQ(dos::remove("E:\\X"), -1);
    // The image makes IO.SYS read-only, hidden and system.
    if (dos::access("C:\\IO.SYS", 2) == -1) {
        EXPECT_EQ(dos::remove("C:\\IO.SYS"), -1);
    }
}

TEST_F(DosFileServicesTest, MakeAndRemoveDirectories)
{
    EXPECT_EQ(dos::mkdir("C:\\varnock\\backup"), 0);
    EXPECT_TRUE(fs::is_directory(machine.C("VARNOCK/BACKUP")));
    EXPECT_EQ(dos::mkdir("C:\\VARNOCK\\BACKUP"), -1);  // exists
    EXPECT_EQ(dos::mkdir("C:\\VARNOCK\\README.TXT"), -1);
    EXPECT_EQ(dos::mkdir("C:\\NONE\\SUB"), -1);
    EXPECT_EQ(dos::mkdir("C:\\TOOLONGNAME"), -1);
    EXPECT_EQ(dos::mkdir("C:\\"), -1);

    EXPECT_EQ(dos::rmdir("C:\\VARNOCK"), -1);  // not empty
    EXPECT_EQ(dos::rmdir("C:\\AUTOEXEC.BAT"), -1);
    EXPECT_EQ(dos::rmdir("C:\\"), -1);
    ASSERT_EQ(dos::chdir("C:\\VARNOCK\\BACKUP"), 0);
    EXPECT_EQ(dos::rmdir("C:\\VARNOCK\\BACKUP"), -1);  // the task stands in it
    ASSERT_EQ(dos::chdir(".."), 0);
    EXPECT_EQ(dos::rmdir("backup"), 0);
    EXPECT_FALSE(fs::exists(machine.C("VARNOCK/BACKUP")));
}

TEST_F(DosFileServicesTest, CurrentDriveAndDirectory)
{
    char buffer[100];
    EXPECT_STREQ(dos::getcwd(buffer, sizeof buffer), "C:\\");
    EXPECT_EQ(dos::chdir("windows\\system"), 0);
    EXPECT_STREQ(dos::getcwd(buffer, sizeof buffer), "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(dos::chdir("C:\\WINDOWS\\SYSTEM\\VGA.DRV"), -1);
    EXPECT_EQ(dos::chdir("C:\\NONE"), -1);
    EXPECT_EQ(dos::getcwd(buffer, 10), nullptr);  // too small
    char* allocated = dos::getcwd(nullptr, 0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_STREQ(allocated, "C:\\WINDOWS\\SYSTEM");
    std::free(allocated);

    // Changing the directory of another drive leaves the current drive alone.
    EXPECT_EQ(dos::chdir("D:\\DATA"), 0);
    EXPECT_STREQ(dos::getcwd(buffer, sizeof buffer), "C:\\WINDOWS\\SYSTEM");
    unsigned count = 0;
    dos::_dos_setdrive(4, &count);
    EXPECT_EQ(count, 4u);  // A: (also as B:), C: and D: are mapped
    unsigned drive = 0;
    dos::_dos_getdrive(&drive);
    EXPECT_EQ(drive, 4u);
    EXPECT_STREQ(dos::getcwd(buffer, sizeof buffer), "D:\\DATA");
    EXPECT_EQ(dos::access("LETTER.TXT", 0), 0);

    // An unmapped drive cannot be made current; the count stays the number of mapped drives.
    dos::_dos_setdrive(5, &count);
    dos::_dos_getdrive(&drive);
    EXPECT_EQ(drive, 4u);
    EXPECT_EQ(count, 4u);
    dos::_dos_setdrive(0, &count);
    dos::_dos_setdrive(27, &count);
    dos::_dos_getdrive(&drive);
    EXPECT_EQ(drive, 4u);

    // The drive count loop of the main window: every letter, then back.
    unsigned counted = 0;
    for (unsigned letter = 1; letter <= 26; ++letter) {
        dos::_dos_setdrive(letter, &count);
        dos::_dos_getdrive(&drive);
        counted += drive == letter ? 1 : 0;
    }
    EXPECT_EQ(counted, 4u);
}

TEST_F(DosFileServicesTest, TasksKeepTheirOwnCurrentDirectory)
{
    ASSERT_EQ(dos::chdir("C:\\VARNOCK"), 0);
    dos::TaskContext other;
    ASSERT_TRUE(dos::SetContextDirectory(other, "D:\\DATA"));
    EXPECT_EQ(other.currentDrive, 4);
    EXPECT_EQ(other.currentDirectory[3], "\\DATA");
    EXPECT_FALSE(dos::SetContextDirectory(other, "Q:\\"));
    char buffer[100];
    EXPECT_STREQ(dos::getcwd(buffer, sizeof buffer), "C:\\VARNOCK");

    dos::SetThreadTaskContext(&other);
    EXPECT_STREQ(dos::getcwd(buffer, sizeof buffer), "D:\\DATA");
    EXPECT_EQ(dos::access("letter.txt", 0), 0);
    dos::SetThreadTaskContext(&machine.Context());
    EXPECT_EQ(dos::access("varnock.ini", 0), 0);
}

}  // namespace
