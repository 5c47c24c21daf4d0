// The directory search: which entries come back for which search attribute, in what order,
// with what names, dates and sizes.
#include "dos/find.h"
#include "dos_test_machine.h"

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using dos_test::TempMachine;

// Builds small folders on a temporary machine and compares what the DOS directory search returns
// with exact lists of names and attribute bytes. Most tests go through Search, which runs a
// findfirst and findnext loop to its end and gathers Found records; equality on those records
// checks names, attributes and order at once. Tests about error codes, dates, vanishing files or
// the life of a search drive the two calls themselves, because the find_t carries the search from
// one call to the next.
struct Found {
    std::string name;
    unsigned attributes;
    bool operator==(const Found&) const = default;
};

// GoogleTest prints mismatched entries through this. The switch back to decimal matters because
// std::hex stays set on the stream.
std::ostream& operator<<(std::ostream& out, const Found& found)
{
    return out << found.name << "/0x" << std::hex << found.attributes << std::dec;
}

// An error and a normal end both stop the loop, so a bad pattern gives an empty list just as a
// search without matches does. Tests that care which it was call _dos_findfirst directly.
std::vector<Found> Search(const std::string& pattern, unsigned attributes)
{
    std::vector<Found> found;
    dos::find_t entry{};
    for (unsigned result = dos::_dos_findfirst(pattern.c_str(), attributes, &entry); result == 0;
         result = dos::_dos_findnext(&entry))
        found.push_back({entry.name, static_cast<unsigned char>(entry.attrib)});
    return found;
}

class DosFindTest : public ::testing::Test {
protected:
    // Starts without the image's files, so the exact lists below hold just what a test creates.
    TempMachine machine = TempMachine::Bare();
};

// A folder with one file and one subfolder for each attribute byte that matters.
TEST_F(DosFindTest, SearchAttributeSelectsEntriesAsDosDoes)
{
    // DOS attributes are stored in a host extended attribute, which some file systems refuse; the
    // drive's root serves as the probe.
    if (!dos_test::SetDosAttribute(machine.C(), "0x10"))
        GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    struct Kind {
        const char* suffix;
        const char* value;
    };
    // The bits are 0x01 read-only, 0x02 hidden, 0x04 system and 0x20 archive, so RA is 0x01 + 0x20
    // = 0x21 and HSRA is 0x27.
    const Kind kinds[] = {{"N", "0x00"}, {"R", "0x01"},  {"H", "0x02"},  {"S", "0x04"},
                          {"A", "0x20"}, {"RA", "0x21"}, {"HS", "0x06"}, {"HSRA", "0x27"}};
    for (const auto& kind : kinds) {
        dos_test::WriteHostFile(machine.C("W/F" + std::string(kind.suffix)), "x");
        ASSERT_TRUE(
            dos_test::SetDosAttribute(machine.C("W/F" + std::string(kind.suffix)), kind.value));
        std::filesystem::create_directory(machine.C("W/D" + std::string(kind.suffix)));
        ASSERT_TRUE(
            dos_test::SetDosAttribute(machine.C("W/D" + std::string(kind.suffix)), kind.value));
    }

    // Files that are neither hidden nor system always come back; folders only with 0x10,
    // hidden and system entries only when their bits are asked for.
    const std::vector<Found> normal = {{"FA", 0x20}, {"FN", 0x00}, {"FR", 0x01}, {"FRA", 0x21}};
    EXPECT_EQ(Search("C:\\W\\*.*", 0x00), normal);

    // The folders were stored without the folder bit and come back with it: DA was given 0x20 and
    // returns 0x30.
    const std::vector<Found> withFolders = {{".", 0x10},  {"..", 0x10},  {"DA", 0x30}, {"DN", 0x10},
                                            {"DR", 0x11}, {"DRA", 0x31}, {"FA", 0x20}, {"FN", 0x00},
                                            {"FR", 0x01}, {"FRA", 0x21}};
    EXPECT_EQ(Search("C:\\W\\*.*", 0x10), withFolders);

    // FHS stays out although hidden entries were asked for: its system bit was not, and an entry
    // needs both of its bits in the search attribute.
    const std::vector<Found> hidden = {
        {"FA", 0x20}, {"FH", 0x02}, {"FN", 0x00}, {"FR", 0x01}, {"FRA", 0x21}};
    EXPECT_EQ(Search("C:\\W\\*.*", 0x02), hidden);

    const std::vector<Found> system = {
        {"FA", 0x20}, {"FN", 0x00}, {"FR", 0x01}, {"FRA", 0x21}, {"FS", 0x04}};
    EXPECT_EQ(Search("C:\\W\\*.*", 0x04), system);

    // 0x16 asks for folders, hidden and system together: eight files, eight folders and the two
    // dot entries make 18.
    const auto everything = Search("C:\\W\\*.*", 0x16);
    EXPECT_EQ(everything.size(), 18u);
    EXPECT_EQ(everything.front(), (Found{".", 0x10}));
    EXPECT_EQ(everything.back(), (Found{"FS", 0x04}));

    // The volume label is never found: these drives have none.
    EXPECT_TRUE(Search("C:\\*.*", 0x08).empty());
}

TEST_F(DosFindTest, DefaultAttributesWithoutTheExtendedAttribute)
{
    dos_test::WriteHostFile(machine.C("P/plain.txt"), "x");
    dos_test::WriteHostFile(machine.C("P/.hidden"), "x");
    dos_test::WriteHostFile(machine.C("P/locked.txt"), "x");
    // Taking away the owner's write permission is what makes this file read-only to DOS.
    std::filesystem::permissions(machine.C("P/locked.txt"), std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::group_read);
    std::filesystem::create_directory(machine.C("P/sub"));
    // Attributes are derived from the host here: a leading dot gives hidden (0x20 + 0x02 = 0x22),
    // a missing write permission gives read-only (0x21), and folders get no archive bit.
    const std::vector<Found> expected = {{".", 0x10},         {"..", 0x10},
                                         {"HIDDEN~1", 0x22},  {"LOCKED.TXT", 0x21},
                                         {"PLAIN.TXT", 0x20}, {"SUB", 0x10}};
    EXPECT_EQ(Search("C:\\P\\*.*", 0x16), expected);
    EXPECT_EQ(Search("C:\\P\\*.*", 0x10).size(), 5u);  // no hidden file
}

TEST_F(DosFindTest, RootHasNoDotEntriesAndOrderIsByDosName)
{
    // B.INI and b.ini are two files on a case-sensitive host but one DOS name. The capital form
    // comes first in byte order and keeps the name; the other becomes B~1.INI, sorted after it
    // because '.' precedes '~'.
    for (const char* name : {"zeta.txt", "Alpha.TXT", "mid", "B.INI", "b.ini"})
        dos_test::WriteHostFile(machine.D(name), "");
    std::filesystem::create_directory(machine.D("FOLDER"));
    const std::vector<Found> expected = {{"ALPHA.TXT", 0x20}, {"B.INI", 0x20}, {"B~1.INI", 0x20},
                                         {"FOLDER", 0x10},    {"MID", 0x20},   {"ZETA.TXT", 0x20}};
    EXPECT_EQ(Search("D:\\*.*", 0x10), expected);
}

TEST_F(DosFindTest, PatternsAndTheirFailures)
{
    for (const char* name : {"ONE.VRC", "two.vrc", "THREE.TXT", "FOUR.VR"})
        dos_test::WriteHostFile(machine.C("R/" + std::string(name)), "");
    std::filesystem::create_directory(machine.C("R/DIR.VRC"));
    // FOUR.VR has a shorter extension and DIR.VRC is a folder, which attribute 0 leaves out.
    EXPECT_EQ(Search("C:\\R\\*.vrc", 0),
              (std::vector<Found>{{"ONE.VRC", 0x20}, {"TWO.VRC", 0x20}}));
    EXPECT_EQ(Search("c:\\r\\two.vrc", 0), (std::vector<Found>{{"TWO.VRC", 0x20}}));
    // Without a wildcard the folder itself is the match, not its contents.
    EXPECT_EQ(Search("C:\\R", 0x10), (std::vector<Found>{{"R", 0x10}}));

    dos::find_t entry{};
    // The codes are DOS's own: 18 for no more files, 3 for path not found. A caller can tell an
    // empty result from a wrong folder.
    EXPECT_EQ(dos::_dos_findfirst("C:\\R\\*.DOC", 0, &entry), 18u);     // nothing matches
    EXPECT_EQ(dos::_dos_findfirst("C:\\NONE\\*.*", 0x10, &entry), 3u);  // no such folder
    EXPECT_EQ(dos::_dos_findfirst("C:\\ONE.VRC\\*.*", 0x10, &entry), 3u);
    EXPECT_NE(dos::_dos_findfirst("C:\\R*\\*.*", 0x10, &entry), 0u);  // wildcards only at the end
    EXPECT_NE(dos::_dos_findfirst("C:\\R\\A|B", 0x10, &entry), 0u);
    EXPECT_NE(dos::_dos_findfirst("Q:\\*.*", 0x10, &entry), 0u);
    EXPECT_NE(dos::_dos_findfirst("C:\\R\\", 0x10, &entry), 0u);
    // Four files, DIR.VRC and the two dot entries.
    EXPECT_EQ(Search("C:\\R\\*.*", 0x10).size(), 7u);  // the failures left the search usable
}

TEST_F(DosFindTest, EntryCarriesDateTimeAndSize)
{
    dos_test::WriteHostFile(machine.C("WINDIR.VRB"), std::string(1234, 'x'));
    // 7 March 1994, 09:05:31 UTC (CTest sets TZ=UTC): the seconds are halved, so 30.
    std::filesystem::last_write_time(
        machine.C("WINDIR.VRB"),
        std::filesystem::file_time_type::clock::from_sys(
            std::chrono::sys_days{std::chrono::year{1994} / 3 / 7} + std::chrono::hours{9} +
            std::chrono::minutes{5} + std::chrono::seconds{31}));
    dos::find_t entry{};
    ASSERT_EQ(dos::_dos_findfirst("C:\\windir.vrb", 0, &entry), 0u);
    EXPECT_STREQ(entry.name, "WINDIR.VRB");
    EXPECT_EQ(entry.size, 1234);
    // The year since 1980 sits above bit 8, the month in bits 5 to 8 and the day in the low five:
    // 14 * 512 + 3 * 32 + 7 = 7271.
    EXPECT_EQ(entry.wr_date, ((1994 - 1980) << 9) | (3 << 5) | 7);
    // Five bits hold the seconds in units of two, so 31 is stored as 15.
    EXPECT_EQ(entry.wr_time, (9 << 11) | (5 << 5) | 15);
}

TEST_F(DosFindTest, EntriesThatVanishDuringTheSearchAreSkipped)
{
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"})
        dos_test::WriteHostFile(machine.C(name), "");
    dos::find_t entry{};
    ASSERT_EQ(dos::_dos_findfirst("C:\\*.TXT", 0, &entry), 0u);
    EXPECT_STREQ(entry.name, "A.TXT");
    // Removed between the two calls, so findnext must not hand out B.TXT from what the search saw
    // at its start.
    std::filesystem::remove(machine.C("B.TXT"));
    ASSERT_EQ(dos::_dos_findnext(&entry), 0u);
    EXPECT_STREQ(entry.name, "C.TXT");
    EXPECT_NE(dos::_dos_findnext(&entry), 0u);
}

TEST_F(DosFindTest, SearchStateIsFreedWhenTheSearchEnds)
{
    for (const char* name : {"A.TXT", "B.TXT"})
        dos_test::WriteHostFile(machine.C(name), "");
    // Counts are compared with this starting value, so searches left open elsewhere in the process
    // do not matter.
    const auto before = dos::OpenSearchCount();
    dos::find_t entry{};
    ASSERT_EQ(dos::_dos_findfirst("C:\\*.TXT", 0, &entry), 0u);
    EXPECT_EQ(dos::OpenSearchCount(), before + 1);
    ASSERT_EQ(dos::_dos_findnext(&entry), 0u);
    // There is no call to close a search; the findnext that reports the end is what frees its
    // state.
    EXPECT_NE(dos::_dos_findnext(&entry), 0u);
    EXPECT_EQ(dos::OpenSearchCount(), before);
    EXPECT_NE(dos::_dos_findnext(&entry), 0u);  // asking again after the end stays harmless

    // A search given up half-way is freed when its find_t starts another.
    ASSERT_EQ(dos::_dos_findfirst("C:\\*.TXT", 0, &entry), 0u);
    ASSERT_EQ(dos::_dos_findfirst("C:\\*.TXT", 0, &entry), 0u);
    // One more than before, not two: the second findfirst released the state that the same find_t
    // still held.
    EXPECT_EQ(dos::OpenSearchCount(), before + 1);

    // Garbage in the reserved bytes is no search.
    dos::find_t garbage;
    // Stands for a find_t that never went through findfirst: its bytes must be recognised as no
    // search rather than followed.
    std::memset(&garbage, 0x5A, sizeof garbage);
    EXPECT_NE(dos::_dos_findnext(&garbage), 0u);
}

}  // namespace
