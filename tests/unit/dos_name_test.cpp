// DOS 8.3 names: canonical forms, aliases of long host names, and the search's wildcards.
#include "dos/directory_listing.h"
#include "dos/dos_name.h"
#include "dos_test_machine.h"

#include <map>
#include <set>

namespace {

TEST(DosName, CanonicalForms)
{
    struct Case {
        const char* name;
        const char* canonical;  // null: invalid
    };
    const Case cases[] = {
        {"win.ini", "WIN.INI"},     {"README", "README"},        {"readme.", "README"},
        {"ABCDEFGH.TXT", "ABCDEFGH.TXT"}, {"A1!#$%&'.()-", "A1!#$%&'.()-"}, {"@^_`{}~.X", "@^_`{}~.X"},
        {"ABCDEFGHI", nullptr},     {"A.TEXT", nullptr},         {".INI", nullptr},
        {"A..", nullptr},           {"A.B.C", nullptr},          {"A B", nullptr},
        {"", nullptr},              {"*.*", nullptr},            {"NUL\x7F", nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto canonical = dos::CanonicalShortName(test.name);
        if (test.canonical)
            EXPECT_EQ(canonical, std::optional<std::string>(test.canonical));
        else
            EXPECT_FALSE(canonical.has_value());
    }
    EXPECT_EQ(dos::CanonicalShortName("*.vrc", dos::Wildcards::Allowed), std::optional<std::string>("*.VRC"));
    EXPECT_EQ(dos::CanonicalShortName("WIN?.*", dos::Wildcards::Allowed), std::optional<std::string>("WIN?.*"));
}

TEST(DosName, WildcardsMatchTheWayDosSpreadsNames)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "WIN.INI", true},       {"*.*", "SYSTEM", true},        {"*.*", ".", true},
        {"*.*", "..", true},            {"*.VRC", "COMPARE.VRC", true}, {"*.vrc", "COMPARE.VRC", true},
        {"*.VRC", "COMPARE.VR", false}, {"*.VRC", ".", false},          {"*", "SYSTEM", true},
        {"*", "WIN.INI", false},        {"WIN?.INI", "WIN.INI", true},  {"WIN?.INI", "WINX.INI", true},
        {"WIN?.INI", "WINXY.INI", false}, {"W*X.INI", "WIN.INI", true}, {"WIN.INI", "win.ini", true},
        {"WIN.INI", "WIN.IN", false},   {"????????.???", "ABCDEFGH.TXT", true}, {"A*.T*", "ABC.TXT", true},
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
    for (const char* name : {"Program Files", "Programs and more.text", "program.txt", "PROGRA~1", ".profile",
                             "a.b.c.d", "notes.TXT", "NOTES.TXT", "x+y.txt"})
        dos_test::WriteHostFile(machine.C(name), name);

    std::map<std::string, std::string> aliasOf;
    for (const auto& entry : dos::ListDosDirectory(machine.C()))
        aliasOf[entry.hostName] = entry.dosName;
    EXPECT_EQ(aliasOf["PROGRA~1"], "PROGRA~1");  // a real name keeps its name
    EXPECT_EQ(aliasOf["Program Files"], "PROGRA~2");
    EXPECT_EQ(aliasOf["Programs and more.text"], "PROGRA~1.TEX");  // another extension, another name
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

}  // namespace
