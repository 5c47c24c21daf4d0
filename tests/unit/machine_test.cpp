// Machines: machine.ini, a fresh machine made from an image, and the default image itself.
#include "dos_test_machine.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <vector>

namespace {

using dos_test::MakeTempFolder;
using dos_test::ReadHostFile;
using dos_test::WriteHostFile;
namespace fs = std::filesystem;

// Checks how a machine folder is opened, how a new one is made from an image, and what the default
// image holds. MachineTest gives each test a temporary folder, where it writes small images and
// machine.ini files by hand, calls Machine::Open or MakeMachine, and examines the result or the
// error's message, code, path and line. MachineImageTest works on a fresh copy of the default
// image and looks at it both through DOS calls and through host files. Checks that need extended
// attributes are skipped where the host cannot read them.
class MachineTest : public ::testing::Test {
protected:
    ~MachineTest() override { fs::remove_all(m_temp); }
    fs::path Temp(std::string_view name) const { return m_temp / name; }

private:
    fs::path m_temp = MakeTempFolder();
};

TEST_F(MachineTest, OpenReadsDrivesAndWindowsDirectory)
{
    const auto dir = Temp("m");
    // The folders must exist before the open, which refuses a drive whose folder is missing.
    for (const char* drive : {"floppy", "c", "data"})
        fs::create_directories(dir / drive);
    // Mixes what the reader must accept: a comment, a capitalised section name, a small drive
    // letter, spaces round the equals sign and CR LF line ends. The Windows directory must come
    // out in capitals and without its final backslash.
    WriteHostFile(dir / "machine.ini",
                  "; comment\r\n[Drives]\r\na = "
                  "floppy\r\nC=c\r\nE=data\r\n\r\n[windows]\r\ndirectory=c:\\win31\\\r\n");
    const auto machine = dos::Machine::Open(dir);
    ASSERT_TRUE(machine) << machine.error().message;
    EXPECT_EQ(machine->MappedDriveCount(), 3);
    EXPECT_EQ(machine->DriveRoot('a'), dir / "floppy");
    EXPECT_EQ(machine->DriveRoot('E'), dir / "data");
    EXPECT_FALSE(machine->IsMapped('D'));
    // A character that is no letter gives an empty result, not an error.
    EXPECT_FALSE(machine->DriveRoot('5'));
    EXPECT_EQ(machine->WindowsDirectory(), "C:\\WIN31");
}

TEST_F(MachineTest, OpenRefusesWhatIsNoMachine)
{
    using namespace std::string_literals;
    using outcome::Code;
    struct Case {
        std::optional<std::string> ini;  // none: no machine.ini at all
        const char* reason;
        Code code = Code::BadInput;
        int line = 0;  // the line of machine.ini the error names, when it names one
    };
    // The case with a zero byte uses the s suffix, since a plain literal would be cut at that
    // byte. The last case starts with a byte-order mark, which must not shift the line numbers.
    const Case cases[] = {
        {std::nullopt, "no machine.ini", Code::NotFound},
        {"[drives]\nC=missing\n", "does not exist", Code::NotFound},
        {"[drives]\nCC=c\n", "drive letter expected", Code::BadInput, 2},
        {"[drives]\nC\n", "KEY=VALUE", Code::BadInput, 2},
        {"[windows]\ndirectory=C:\\WINDOWS\n", "maps no drive"},
        {"[drives]\nC=c\nD=c\nc=c\n", "machine.ini:4: drive C is mapped twice (first on line 2)",
         Code::BadInput, 4},
        {"[drives]\nC=c\0junk\n"s, "machine.ini:2: the folder of drive C holds the byte 0x00",
         Code::BadInput, 2},
        {"[drives]\nC=c\n[windows]\ndirectory=C:\\WIN\x01\n",
         "machine.ini:4: the Windows directory holds the byte 0x01", Code::BadInput, 4},
        {"\xEF\xBB\xBF[drives]\nC=c\nQ\n", "machine.ini:3: expected KEY=VALUE", Code::BadInput, 3},
    };
    int index = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reason);
        // Each case gets a folder of its own, so no machine.ini is left over from the case before;
        // the first case depends on there being none.
        const auto dir = Temp("m" + std::to_string(index++));
        // Only this folder exists, so C=c is sound and the one fault in each case is the one it is
        // named for.
        fs::create_directories(dir / "c");
        if (test.ini)
            WriteHostFile(dir / "machine.ini", *test.ini);
        const auto machine = dos::Machine::Open(dir);
        ASSERT_FALSE(machine);
        const outcome::Error& error = machine.error();
        EXPECT_NE(error.message.find(test.reason), std::string::npos) << error.message;
        EXPECT_EQ(error.code, test.code);
        // 0 means that the case expects no particular line, and the error's line and path are then
        // not compared.
        if (test.line > 0) {
            EXPECT_EQ(error.line, test.line);
            EXPECT_EQ(error.path, dir / "machine.ini");
        }
    }
}

// Files written by editors elsewhere may start with a UTF-8 byte-order mark: it is skipped.
TEST_F(MachineTest, OpenSkipsAByteOrderMark)
{
    const auto dir = Temp("m");
    fs::create_directories(dir / "c");
    WriteHostFile(dir / "machine.ini", "\xEF\xBB\xBF[drives]\r\nC=c\r\n");
    const auto machine = dos::Machine::Open(dir);
    ASSERT_TRUE(machine) << machine.error().message;
    EXPECT_EQ(machine->DriveRoot('C'), dir / "c");
}

TEST_F(MachineTest, MakeMachineCopiesTheImageAndAppliesItsAttributes)
{
    const auto image = Temp("image");
    WriteHostFile(image / "machine.ini", "[drives]\nC=drive_c\n");
    WriteHostFile(image / "drive_c/IO.SYS", "io");
    WriteHostFile(image / "drive_c/SUB/FILE.TXT", "text");
    // The .keep file only holds the empty folder's place in the image: the machine gets the folder
    // but not the file.
    WriteHostFile(image / "drive_c/EMPTY/.keep", "");
    // The list mixes a comment, a blank line, both kinds of line end and a path in small letters.
    // 0x27 is read-only, hidden, system and archive (1 + 2 + 4 + 0x20); 0x12 is a hidden directory
    // (0x10 + 2).
    WriteHostFile(image / "attributes.lst", "# system files\nC:\\IO.SYS 0x27\r\n\nc:\\sub 0x12\n");
    // The parent folder does not exist either, so MakeMachine has to create both levels.
    const auto dir = Temp("made/machine");
    const auto made = dos::MakeMachine(image, dir);
    ASSERT_TRUE(made) << made.error().message;
    EXPECT_EQ(ReadHostFile(dir / "drive_c/SUB/FILE.TXT"), "text");
    EXPECT_FALSE(fs::exists(dir / "attributes.lst"));
    EXPECT_TRUE(fs::is_directory(dir / "drive_c/EMPTY"));
    EXPECT_FALSE(fs::exists(dir / "drive_c/EMPTY/.keep"));
    EXPECT_EQ(fs::last_write_time(dir / "drive_c/IO.SYS"),
              fs::last_write_time(image / "drive_c/IO.SYS"));

    // The attribute is stored without a terminating zero. Clearing the buffer and offering one
    // byte less than its size keeps the text terminated for the string comparisons.
    char value[16] = {};
    if (::getxattr((dir / "drive_c/IO.SYS").c_str(), "user.DOSATTRIB", value, sizeof value - 1) < 0)
        GTEST_SKIP() << "no extended attributes here";
    EXPECT_STREQ(value, "0x27");
    // Cleared so that a failed read cannot leave the first file's value behind.
    std::memset(value, 0, sizeof value);
    ::getxattr((dir / "drive_c/SUB").c_str(), "user.DOSATTRIB", value, sizeof value - 1);
    EXPECT_STREQ(value, "0x12");
    EXPECT_EQ(::getxattr(image.c_str(), "user.DOSATTRIB", value, sizeof value),
              -1);  // the image untouched

    // An existing folder is never overwritten.
    const auto again = dos::MakeMachine(image, dir);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().code, outcome::Code::Exists);
    EXPECT_EQ(again.error().message, dir.string() + " exists already");
    const auto noImage = dos::MakeMachine(Temp("no-image"), Temp("other"));
    ASSERT_FALSE(noImage);
    EXPECT_EQ(noImage.error().code, outcome::Code::NotFound);
}

TEST_F(MachineTest, MakeMachineReportsABadAttributeList)
{
    const auto image = Temp("image");
    WriteHostFile(image / "machine.ini", "[drives]\nC=drive_c\n");
    WriteHostFile(image / "drive_c/IO.SYS", "io");
    // Each list is wrong in its first line: a file that does not exist, a missing value, a value
    // too large for one byte (0x1FF is 511), and a word where a number belongs.
    for (const char* list :
         {"C:\\NONE.SYS 0x27\n", "C:\\IO.SYS\n", "C:\\IO.SYS 0x1FF\n", "C:\\IO.SYS seven\n"}) {
        SCOPED_TRACE(list);
        WriteHostFile(image / "attributes.lst", list);
        const auto dir = Temp("bad");
        const auto made = dos::MakeMachine(image, dir);
        ASSERT_FALSE(made);
        // The error points to the list in the image, which is the file its writer would have to
        // correct.
        EXPECT_EQ(made.error().path, image / "attributes.lst");
        EXPECT_EQ(made.error().line, 1);
        // The next round uses the same name, and MakeMachine would refuse a folder left over from
        // this one.
        fs::remove_all(dir);
    }
}

// The default image: a small Windows 3.1 installation as the programs expect to find it.
class MachineImageTest : public ::testing::Test {
protected:
    dos_test::TempMachine machine = dos_test::TempMachine::FromImage();
};

TEST_F(MachineImageTest, DrivesAndDirectories)
{
    // B: is the floppy drive again, so that the main window's drive count reaches 4 and D:
    // is offered.
    EXPECT_EQ(machine.Machine().MappedDriveCount(), 4);
    // A: and B: share one folder, yet each letter counts, which is how the total comes to 4.
    EXPECT_EQ(machine.Machine().DriveRoot('A'), machine.Machine().DriveRoot('B'));
    EXPECT_EQ(machine.Machine().WindowsDirectory(), "C:\\WINDOWS");
    // Mode 0 asks only whether the name exists, so files and directories can stand in one list.
    for (const char* path :
         {"C:\\AUTOEXEC.BAT", "C:\\CONFIG.SYS", "C:\\WINDOWS\\WIN.INI", "C:\\WINDOWS\\SYSTEM.INI",
          "C:\\WINDOWS\\SYSTEM", "C:\\DOS", "C:\\TEMP", "C:\\VARNOCK\\VARNOCK.INI", "D:\\BACKUPS",
          "A:\\README.TXT", "A:\\VARNOCK.INI", "A:\\ORDER.FRM"})
        EXPECT_EQ(dos::access(path, 0), 0) << path;
    EXPECT_EQ(ReadHostFile(machine.C("VARNOCK/VARNOCK.INI")), "C:\\VARNOCK\r\n");

    // The Windows System directory holds the usual drivers and libraries.
    int count = 0;
    dos::find_t entry{};
    // 0x10 lets the search return directories as well as ordinary files; any result other than 0
    // ends the loop.
    for (unsigned result = dos::_dos_findfirst("C:\\WINDOWS\\SYSTEM\\*.*", 0x10, &entry);
         result == 0; result = dos::_dos_findnext(&entry))
        ++count;
    // A lower bound, so that files can be added to the image without changing the test.
    EXPECT_GE(count, 20);
    for (const char* name :
         {"VGA.DRV", "KEYBOARD.DRV", "MOUSE.DRV", "SOUND.DRV", "SYSTEM.DRV", "COMM.DRV",
          "MMSYSTEM.DLL", "COMMDLG.DLL", "SHELL.DLL", "VGAFIX.FON", "SSERIFE.FON", "WIN386.EXE"})
        EXPECT_EQ(dos::access(("C:\\WINDOWS\\SYSTEM\\" + std::string(name)).c_str(), 0), 0) << name;
}

TEST_F(MachineImageTest, ConfigurationFilesAreCrLfTextWithTheirSections)
{
    struct File {
        const char* path;
        std::vector<const char*> sections;
    };
    const File files[] = {
        {"AUTOEXEC.BAT", {}},
        {"CONFIG.SYS", {}},
        {"WINDOWS/WIN.INI",
         {"[windows]", "[Desktop]", "[Extensions]", "[intl]", "[ports]", "[fonts]", "[devices]",
          "[PrinterPorts]"}},
        {"WINDOWS/SYSTEM.INI",
         {"[boot]", "[keyboard]", "[boot.description]", "[386Enh]", "[NonWindowsApp]", "[drivers]",
          "[mci]"}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        const auto text = ReadHostFile(machine.C(file.path));
        // Has to stop the test here: with an empty text, size() - 2 would wrap round and substr
        // would throw.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        // Matches a line feed after any character but CR, another line feed included, so the
        // second one in "\r\n\n" is caught.
        EXPECT_FALSE(std::regex_search(text, std::regex("[^\r]\n"))) << "a line ends without CR";
        for (const char* section : file.sections)
            EXPECT_NE(text.find(std::string(section) + "\r\n"), std::string::npos) << section;
    }
    EXPECT_NE(ReadHostFile(machine.C("CONFIG.SYS")).find("HIMEM.SYS"), std::string::npos);
    EXPECT_NE(ReadHostFile(machine.C("AUTOEXEC.BAT")).find("PATH C:\\WINDOWS"), std::string::npos);
}

TEST_F(MachineImageTest, SystemFilesOfTheBootDriveAreHidden)
{
    char value[16] = {};
    // Without the stored attribute IO.SYS would not count as hidden, and the search below would
    // prove nothing.
    if (::getxattr(machine.C("IO.SYS").c_str(), "user.DOSATTRIB", value, sizeof value - 1) < 0)
        GTEST_SKIP() << "no extended attributes here";
    dos::find_t entry{};
    std::vector<std::string> names;
    for (unsigned result = dos::_dos_findfirst("C:\\*.*", 0x10, &entry); result == 0;
         result = dos::_dos_findnext(&entry))
        names.emplace_back(entry.name);
    // The search did not ask for hidden files, so IO.SYS must be absent; finding COMMAND.COM shows
    // that the search itself worked.
    EXPECT_EQ(std::count(names.begin(), names.end(), "IO.SYS"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "COMMAND.COM"), 1);
    // 0x16 adds hidden (2) and system (4) to directories (0x10), and with these the same file is
    // found. Read-only and archive need no bit of their own in the search.
    ASSERT_EQ(dos::_dos_findfirst("C:\\IO.SYS", 0x16, &entry), 0u);
    EXPECT_EQ(entry.attrib, 0x27);
}

}  // namespace
