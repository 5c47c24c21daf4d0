// A drive's folder is a boundary: symbolic links in a drive lead nowhere outside it, for
// reading, writing, creating or listing; a link inside the drive works where the kernel can
// resolve it beneath the drive (openat2), and is refused where it cannot.
#include "dos/directory_listing.h"
#include "dos/drive_boundary.h"
#include "dos/host_path.h"
#include "dos_test_machine.h"

#include <fcntl.h>

#include <set>

namespace {

using dos_test::MakeTempFolder;
using dos_test::ReadHostFile;
using dos_test::TempMachine;
using dos_test::WriteHostFile;
namespace fs = std::filesystem;

class DriveBoundaryTest : public ::testing::Test {
protected:
    DriveBoundaryTest()
    {
        WriteHostFile(m_outside / "secret.txt", "secret");
        WriteHostFile(machine.C("WINDOWS/WIN.INI"), "[windows]\r\n");
        // Out of the drive: absolute, relative, dangling, to a file, and a loop.
        fs::create_directory_symlink(m_outside, machine.C("OUT"));
        fs::create_directory_symlink("../../outside", machine.C("REL"));
        // The target does not exist, so a create that followed this link would make made.txt
        // outside, which the tests look for.
        fs::create_symlink(m_outside / "made.txt", machine.C("DANGLE.TXT"));
        fs::create_symlink(m_outside / "secret.txt", machine.C("SECRET.TXT"));
        // The link names itself, so following it never reaches a file.
        fs::create_symlink("LOOP", machine.C("LOOP"));
        // Within the drive.
        fs::create_directory_symlink("WINDOWS", machine.C("INSIDE"));
        fs::create_symlink("WINDOWS/WIN.INI", machine.C("WIN.LNK"));
    }
    // The switch belongs to the process and not to the fixture. Putting it back here, where a
    // failed assertion cannot skip it, keeps later tests on openat2.
    ~DriveBoundaryTest() override { dos::ResolveWithoutOpenat2(false); }

    std::set<std::string> ListedInRoot()
    {
        std::set<std::string> names;
        for (const auto& entry : dos::ListDosDirectory(machine.C()))
            names.insert(entry.dosName);
        return names;
    }

    // Nothing is written, but mode "w" by itself empties or creates a file, so an open that got
    // outside leaves a trace there.
    bool Opens(const char* path, const char* mode)
    {
        dos::FILE* file = dos::fopen(path, mode);
        if (file)
            dos::fclose(file);
        return file != nullptr;
    }

    bool OutsideHolds(const char* name) const
    {
        // symlink_status looks at the entry itself, so even a link with no target would count as
        // something made outside.
        return fs::exists(fs::symlink_status(m_outside / name));
    }

    // The outside folder is beside the machine's, in the temporary folder that goes with it:
    // "../../outside" from drive_c leads there.
    TempMachine machine = TempMachine::Bare();
    // Initialised from machine, so it must stay declared after it.
    fs::path m_outside = machine.Folder().parent_path() / "outside";
};

TEST_F(DriveBoundaryTest, LinksOutOfTheDriveAreNoEntriesOfIt)
{
    EXPECT_EQ(ListedInRoot(), (std::set<std::string>{"INSIDE", "WIN.LNK", "WINDOWS"}));
    // Being left out of the listing is not enough: a program can ask for a name it never saw
    // listed, so each must fail to resolve as well.
    for (const char* path : {"C:\\OUT", "C:\\OUT\\SECRET.TXT", "C:\\REL\\SECRET.TXT",
                             "C:\\SECRET.TXT", "C:\\DANGLE.TXT", "C:\\LOOP"})
        EXPECT_FALSE(dos::ResolveExisting(path)) << path;
    dos::find_t entry{};
    EXPECT_NE(dos::_dos_findfirst("C:\\OUT\\*.*", dos::_A_SUBDIR, &entry), 0u);
}

TEST_F(DriveBoundaryTest, NothingOutsideIsReadWrittenOrMade)
{
    struct Case {
        const char* path;
        const char* mode;
    };
    // The links are tried as the last part of the path and as a folder on the way, for reading,
    // for emptying or creating, and for appending.
    const Case cases[] = {
        {"C:\\SECRET.TXT", "r"},      {"C:\\SECRET.TXT", "w"},   {"C:\\SECRET.TXT", "a"},
        {"C:\\OUT\\SECRET.TXT", "r"}, {"C:\\OUT\\NEW.TXT", "w"}, {"C:\\REL\\NEW.TXT", "w"},
        {"C:\\DANGLE.TXT", "w"},      {"C:\\DANGLE.TXT", "a"},   {"C:\\LOOP", "w"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Opens(c.path, c.mode)) << c.path << " " << c.mode;
    EXPECT_EQ(dos::mkdir("C:\\OUT\\SUB"), -1);
    EXPECT_EQ(dos::mkdir("C:\\DANGLE.TXT"), -1);
    // The source is an ordinary file in the drive; only the destination passes through a link, so
    // both ends of a rename have to be checked.
    EXPECT_EQ(dos::rename("C:\\WINDOWS\\WIN.INI", "C:\\OUT\\WIN.INI"), -1);
    // Checked after every attempt: an open with "w" that got through would have left this file
    // empty.
    EXPECT_EQ(ReadHostFile(m_outside / "secret.txt"), "secret");
    EXPECT_FALSE(OutsideHolds("made.txt"));
    EXPECT_FALSE(OutsideHolds("NEW.TXT"));
    EXPECT_FALSE(OutsideHolds("SUB"));
    EXPECT_FALSE(OutsideHolds("WIN.INI"));
}

TEST_F(DriveBoundaryTest, LinksWithinTheDriveWorkOnlyWhereTheKernelResolvesThemBeneathIt)
{
    EXPECT_TRUE(Opens("C:\\INSIDE\\WIN.INI", "r"));
    EXPECT_TRUE(Opens("C:\\WIN.LNK", "r"));
    EXPECT_TRUE(Opens("C:\\INSIDE\\NEW.INI", "w"));
    // The file made through INSIDE is found in WINDOWS, so the link was followed and not replaced.
    EXPECT_TRUE(fs::exists(machine.C("WINDOWS/NEW.INI")));

    dos::ResolveWithoutOpenat2(true);
    // Links that can no longer be resolved also leave the listing, so it offers no name that would
    // then fail to open.
    EXPECT_EQ(ListedInRoot(), (std::set<std::string>{"WINDOWS"}));
    EXPECT_FALSE(Opens("C:\\INSIDE\\WIN.INI", "r"));
    EXPECT_FALSE(Opens("C:\\WIN.LNK", "r"));
    EXPECT_TRUE(Opens("C:\\WINDOWS\\WIN.INI", "r"));
    // Without openat2 the walk refuses every link, wherever it stands in the path.
    EXPECT_FALSE(dos::OpenBeneath(machine.C(), "INSIDE/WIN.INI", O_RDONLY).IsOpen());
    EXPECT_FALSE(dos::OpenBeneath(machine.C(), "WIN.LNK", O_PATH).IsOpen());
    EXPECT_FALSE(dos::OpenBeneath(machine.C(), "DANGLE.TXT", O_WRONLY | O_CREAT, 0644).IsOpen());
    EXPECT_FALSE(OutsideHolds("made.txt"));
}

// What counts is where a relative folder ends up, not how it is written. "alias" is a link but
// leads to c inside the machine, so it opens. "linked" has no dots yet leads out, and
// "c/../../elsewhere" goes into c, back to the machine folder and then above it.
TEST(MachineFolderBoundary, ARelativeDriveFolderStaysInTheMachineAnAbsoluteOneIsTheUsersChoice)
{
    const fs::path temp = MakeTempFolder();
    const fs::path dir = temp / "m";
    const fs::path elsewhere = temp / "elsewhere";
    fs::create_directories(dir / "c");
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, dir / "linked");
    fs::create_directory_symlink("c", dir / "alias");
    struct Case {
        std::string drives;
        bool opens;
    };
    const Case cases[] = {
        {"C=c", true},       {"C=alias", true},         {"C=" + elsewhere.string(), true},
        {"C=linked", false}, {"C=../elsewhere", false}, {"C=c/../../elsewhere", false},
    };
    for (const auto& c : cases) {
        WriteHostFile(dir / "machine.ini", "[drives]\n" + c.drives + "\n");
        const auto machine = dos::Machine::Open(dir);
        const bool opened = machine.has_value();
        // There is an error to read only when no machine was opened.
        const std::string error = opened ? "" : machine.error().message;
        EXPECT_EQ(opened, c.opens) << c.drives << ": " << error;
        if (!c.opens) {
            // The wording is checked so that a failure for another reason, such as a folder not
            // found, does not pass as this refusal.
            EXPECT_NE(error.find("leads outside the machine folder"), std::string::npos) << error;
        }
    }
    // remove_all deletes links without following them, and "elsewhere" is itself within temp, so
    // this clears everything the test made.
    fs::remove_all(temp);
}

}  // namespace
