// DOS 8.3 names: canonical forms, aliases of long host names, and the search's wildcards.
#include "dos/dos_name.h"

#include "dos/directory_listing.h"
#include "dos_test_machine.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

namespace {

TEST(DosName, CanonicalForms)
{
    struct Case {
        const char* name;
        const char* canonical;  // null: invalid
    };
    const Case cases[] = {
        {"win.ini", "WIN.INI"},
        {"README", "README"},
        {"readme.", "README"},
        {"ABCDEFGH.TXT", "ABCDEFGH.TXT"},
        {"A1!#$%&'.()-", "A1!#$%&'.()-"},
        {"@^_`{}~.X", "@^_`{}~.X"},
        {"ABCDEFGHI", nullptr},
        {"A.TEXT", nullptr},
        {".INI", nullptr},
        {"A..", nullptr},
        {"A.B.C", nullptr},
        {"A B", nullptr},
        {"", nullptr},
        {"*.*", nullptr},
        {"NUL\x7F", nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto canonical = dos::CanonicalShortName(test.name);
        if (test.canonical)
            EXPECT_EQ(canonical, std::optional<std::string>(test.canonical));
        else
            EXPECT_FALSE(canonical.has_value());
    }
    EXPECT_EQ(dos::CanonicalShortName("*.vrc", dos::Wildcards::Allowed),
              std::optional<std::string>("*.VRC"));
    EXPECT_EQ(dos::CanonicalShortName("WIN?.*", dos::Wildcards::Allowed),
              std::optional<std::string>("WIN?.*"));
}

TEST(DosName, WildcardsMatchTheWayDosSpreadsNames)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "WIN.INI", true},
        {"*.*", "SYSTEM", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.VRC", "COMPARE.VRC", true},
        {"*.vrc", "COMPARE.VRC", true},
        {"*.VRC", "COMPARE.VR", false},
        {"*.VRC", ".", false},
        {"*", "SYSTEM", true},
        {"*", "WIN.INI", false},
        {"WIN?.INI", "WIN.INI", true},
        {"WIN?.INI", "WINX.INI", true},
        {"WIN?.INI", "WINXY.INI", false},
        {"W*X.INI", "WIN.INI", true},
        {"WIN.INI", "win.ini", true},
        {"WIN.INI", "WIN.IN", false},
        {"????????.???", "ABCDEFGH.TXT", true},
        {"A*.T*", "ABC.TXT", true},
        {"A*.T*", "ABC", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.pattern) + " / " + test.name);
        EXPECT_EQ(dos::MatchesPattern(test.pattern, test.name), test.matches);
    }
}

TEST(DosName, LongHostNamesGetUniqueAliases)
{
    auto machine = dos_test::TempMachine::Bare();
    for (const char* name : {"Program Files", "Programs and more.text", "program.txt", "PROGRA~1",
                             ".profile", "a.b.c.d", "notes.TXT", "NOTES.TXT", "x+y.txt"})
        dos_test::WriteHostFile(machine.C(name), name);

    std::map<std::string, std::string> aliasOf;
    for (const auto& entry : dos::ListDosDirectory(machine.C()))
        aliasOf[entry.hostName] = entry.dosName;
    EXPECT_EQ(aliasOf["PROGRA~1"], "PROGRA~1");  // a real name keeps its name
    EXPECT_EQ(aliasOf["Program Files"], "PROGRA~2");
    EXPECT_EQ(aliasOf["Programs and more.text"],
              "PROGRA~1.TEX");  // another extension, another name
    EXPECT_EQ(aliasOf["program.txt"], "PROGRAM.TXT");
    EXPECT_EQ(aliasOf[".profile"], "PROFIL~1");
    EXPECT_EQ(aliasOf["a.b.c.d"], "ABC~1.D");
    EXPECT_EQ(aliasOf["NOTES.TXT"], "NOTES.TXT");  // first in byte order keeps the name
    EXPECT_EQ(aliasOf["notes.TXT"], "NOTES~1.TXT");
    EXPECT_EQ(aliasOf["x+y.txt"], "X_Y~1.TXT");

    // Every alias opens its own file.
    for (const auto& [host, alias] : aliasOf) {
        SCOPED_TRACE(alias);
        dos::FILE* file = dos::fopen(("C:\\" + alias).c_str(), "rb");
        ASSERT_NE(file, nullptr);
        char buffer[64] = {};
        dos::fread(buffer, 1, sizeof buffer - 1, file);
        EXPECT_EQ(std::string(buffer), host);
        dos::fclose(file);
    }
}

TEST(DosName, ManyLongNamesSharingAPrefixStayUnique)
{
    auto machine = dos_test::TempMachine::Bare();
    for (int i = 0; i < 12; ++i)
        dos_test::WriteHostFile(machine.C("longfilename" + std::to_string(i) + ".txt"), "");
    std::set<std::string> names;
    for (const auto& entry : dos::ListDosDirectory(machine.C())) {
        EXPECT_TRUE(dos::CanonicalShortName(entry.dosName).has_value()) << entry.dosName;
        names.insert(entry.dosName);
    }
    EXPECT_EQ(names.size(), 12u);
    EXPECT_TRUE(names.contains("LONGFI~9.TXT"));
    EXPECT_TRUE(names.contains("LONGF~10.TXT"));
}

// The aliases of a folder must never change from one build to the next: a path saved with
// an alias has to keep opening the same file. The one-pass assigner is held to the plain
// search from ~1 on names that fill groups past 9, 99 and 999, with bases that differ only
// beyond the letters an alias keeps, and with real 8.3 names sitting on would-be aliases.
TEST(DosName, OnePassAliasesEqualTheSearchFromOne)
{
    std::vector<std::string> shortNames = {
        "LONGFI~5.TXT", "LONGF~12.TXT", "LONG~100.TXT", "ABCDE~10", "ABCDEF~3", "PROGRA~1", "_~1"};
    std::vector<std::string> longNames;
    for (int i = 0; i < 1200; ++i)
        longNames.push_back("longfilename" + std::to_string(i) + ".txt");
    for (int i = 0; i < 150; ++i) {
        longNames.push_back("ABCDEFGH " + std::to_string(i));
        longNames.push_back("abcdefXY" + std::to_string(i));
        longNames.push_back("abcdeQRS" + std::to_string(i));
        longNames.push_back("Program Files " + std::to_string(i) + ".text");
        longNames.push_back("Program Files " + std::to_string(i));
    }
    for (const char* name : {".profile", "...", "+++", "a.b.c.d", "x y z.tar.gz"})
        longNames.push_back(name);
    std::sort(longNames.begin(), longNames.end());

    std::set<std::string> taken(shortNames.begin(), shortNames.end());
    dos::AliasAssigner assigner;
    for (const auto& name : shortNames)
        ASSERT_TRUE(assigner.Take(name));
    for (const auto& name : longNames) {
        SCOPED_TRACE(name);
        const auto expected = dos::MakeShortAlias(name, taken);
        taken.insert(expected);
        ASSERT_EQ(assigner.Assign(name), expected);
    }
    EXPECT_TRUE(taken.contains("LONG~999.TXT"));
    EXPECT_TRUE(taken.contains("LON~1000.TXT"));
}

// The listing of a folder is kept between calls; it must still show every change made by
// another host program, even one that leaves the folder's modification time as it was.
TEST(DosName, KeptListingFollowsChangesMadeOnTheHost)
{
    namespace fs = std::filesystem;
    auto machine = dos_test::TempMachine::Bare();
    const auto folder = machine.C("Long Folder Name");
    fs::create_directory(folder);
    dos_test::WriteHostFile(folder / "first long name.txt", "1");
    auto namesOf = [&folder] {
        std::vector<std::string> names;
        for (const auto& entry : dos::ListDosDirectory(folder))
            names.push_back(entry.dosName + "=" + entry.hostName);
        return names;
    };
    // A folder changed just now is listed afresh each time; one left alone a moment is kept.
    auto letSettle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };

    letSettle();
    EXPECT_EQ(namesOf(), std::vector<std::string>{"FIRSTL~1.TXT=first long name.txt"});
    // A new entry, then the old modification time put back: only the change time tells.
    struct stat before {};
    ASSERT_EQ(::stat(folder.c_str(), &before), 0);
    dos_test::WriteHostFile(folder / "fine.txt", "2");
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
    EXPECT_EQ(namesOf(),
              (std::vector<std::string>{"FINE.TXT=fine.txt", "FIRSTL~1.TXT=first long name.txt"}));

    letSettle();
    EXPECT_EQ(dos::FindHostEntry(folder, "FIRSTL~1.TXT"), folder / "first long name.txt");
    fs::rename(folder / "first long name.txt", folder / "second long name.txt");
    EXPECT_EQ(dos::FindHostEntry(folder, "FIRSTL~1.TXT"), std::nullopt);
    EXPECT_EQ(dos::FindHostEntry(folder, "SECOND~1.TXT"), folder / "second long name.txt");
    fs::remove(folder / "second long name.txt");
    EXPECT_EQ(dos::FindHostEntry(folder, "SECOND~1.TXT"), std::nullopt);
}

}  // namespace
