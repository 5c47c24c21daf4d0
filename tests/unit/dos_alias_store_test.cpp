// Short aliases that stay with their entries: given once, kept across listings and sessions,
// freed when the entry is removed or renamed, and a name that two entries claim kept by one.
#include "dos/alias_store.h"
#include "dos/directory_listing.h"
#include "dos_test_machine.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;
using dos_test::ReadHostFile;
using dos_test::TempMachine;
using dos_test::WriteHostFile;

// DOS name -> host name of every entry of drive C's folder DATA.
std::map<std::string, std::string> Listing(const fs::path& folder)
{
    std::map<std::string, std::string> names;
    for (const auto& entry : dos::ListDosDirectory(folder))
        names[entry.dosName] = entry.hostName;
    return names;
}

bool SetRecord(const fs::path& path, const std::string& record)
{
    return ::setxattr(path.c_str(), dos::kDosAliasAttributeName, record.data(), record.size(), 0) ==
           0;
}

struct StoreCase {
    const char* what;
    // Host entries of the folder at the start (each file holds its own name).
    std::vector<std::string> before;
    // Done between the first listing and the second: on the host, or through DOS.
    std::function<void(const fs::path& folder)> change;
    // Whether the second listing comes from a new session (nothing kept in memory).
    bool newSession;
    std::map<std::string, std::string> expected;
};

class DosAliasStoreTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { dos::KeepAliasesInTables(GetParam()); }
    void TearDown() override { dos::KeepAliasesInTables(false); }

    TempMachine machine = TempMachine::Bare();
};

TEST_P(DosAliasStoreTest, AliasesStayWithTheirFiles)
{
    const std::vector<StoreCase> cases = {
        {"a new folder lists as it always has",
         {"Long name B.txt", "Long name A.txt", "SHORT.TXT"},
         nullptr,
         false,
         {{"LONGNA~1.TXT", "Long name A.txt"},
          {"LONGNA~2.TXT", "Long name B.txt"},
          {"SHORT.TXT", "SHORT.TXT"}}},
        {"kept when a sibling that sorts first appears on the host",
         {"Long name B.txt"},
         [](const fs::path& f) { WriteHostFile(f / "Long name A.txt", "Long name A.txt"); },
         false,
         {{"LONGNA~1.TXT", "Long name B.txt"}, {"LONGNA~2.TXT", "Long name A.txt"}}},
        {"kept across sessions",
         {"Long name B.txt"},
         [](const fs::path& f) { WriteHostFile(f / "Long name A.txt", "Long name A.txt"); },
         true,
         {{"LONGNA~1.TXT", "Long name B.txt"}, {"LONGNA~2.TXT", "Long name A.txt"}}},
        {"kept when a sibling goes",
         {"Long name A.txt", "Long name B.txt"},
         [](const fs::path& f) { fs::remove(f / "Long name A.txt"); },
         true,
         {{"LONGNA~2.TXT", "Long name B.txt"}}},
        {"freed when its file is removed through DOS",
         {"Long name A.txt", "Long name B.txt"},
         [](const fs::path& f) {
             ASSERT_EQ(dos::remove("C:\\DATA\\LONGNA~1.TXT"), 0);
             WriteHostFile(f / "Long name C.txt", "Long name C.txt");
         },
         true,
         {{"LONGNA~1.TXT", "Long name C.txt"}, {"LONGNA~2.TXT", "Long name B.txt"}}},
        {"freed when its file is renamed through DOS",
         {"Long name A.txt", "Long name B.txt"},
         [](const fs::path& f) {
             ASSERT_EQ(dos::rename("C:\\DATA\\LONGNA~1.TXT", "C:\\DATA\\A.TXT"), 0);
             WriteHostFile(f / "Long name C.txt", "Long name C.txt");
         },
         true,
         {{"A.TXT", "A.TXT"},
          {"LONGNA~1.TXT", "Long name C.txt"},
          {"LONGNA~2.TXT", "Long name B.txt"}}},
        {"a host rename is a new name",
         {"Long name A.txt", "Long name B.txt"},
         [](const fs::path& f) { fs::rename(f / "Long name A.txt", f / "Long name Z.txt"); },
         true,
         {{"LONGNA~1.TXT", "Long name Z.txt"}, {"LONGNA~2.TXT", "Long name B.txt"}}},
        {"case twins: the one seen first keeps the name",
         {"notes.txt"},
         [](const fs::path& f) { WriteHostFile(f / "NOTES.TXT", "NOTES.TXT"); },
         false,
         {{"NOTES.TXT", "notes.txt"}, {"NOTES~1.TXT", "NOTES.TXT"}}},
        {"case twins stay as they are in the next session",
         {"notes.txt"},
         [](const fs::path& f) {
             WriteHostFile(f / "NOTES.TXT", "NOTES.TXT");
             Listing(f);
             WriteHostFile(f / "Notes.txt", "Notes.txt");
         },
         true,
         {{"NOTES.TXT", "notes.txt"}, {"NOTES~1.TXT", "NOTES.TXT"}, {"NOTES~2.TXT", "Notes.txt"}}},
        {"a host file named like a held alias gets another",
         {"Long name A.txt"},
         [](const fs::path& f) { WriteHostFile(f / "LONGNA~1.TXT", "LONGNA~1.TXT"); },
         true,
         {{"LONGNA~1.TXT", "Long name A.txt"}, {"LONGNA~2.TXT", "LONGNA~1.TXT"}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const auto folder = machine.C("DATA");
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& name : test.before)
            WriteHostFile(folder / name, name);
        Listing(folder);
        if (test.change)
            test.change(folder);
        if (test.newSession)
            dos::ForgetKeptListings();
        const auto listed = Listing(folder);
        EXPECT_EQ(listed, test.expected);
        // Every name opens its own file; the alias table is no entry.
        for (const auto& [dosName, hostName] : listed) {
            dos::FILE* file = dos::fopen(("C:\\DATA\\" + dosName).c_str(), "rb");
            ASSERT_NE(file, nullptr) << dosName;
            char text[64] = {};
            dos::fread(text, 1, sizeof text - 1, file);
            dos::fclose(file);
            EXPECT_EQ(std::string(text), ReadHostFile(folder / hostName)) << dosName;
        }
        dos::ForgetKeptListings();
    }
}

// A file saved the way DOS programs save, new text written beside, old file renamed aside, new
// one renamed into its place, keeps its long host name and its alias; its sibling keeps its own.
TEST_P(DosAliasStoreTest, ASaveByRenamingKeepsTheLongName)
{
    const auto folder = machine.C("DATA");
    WriteHostFile(folder / "Long name A.txt", "A");
    WriteHostFile(folder / "Long name B.txt", "B");
    Listing(folder);
    dos::FILE* file = dos::fopen("C:\\DATA\\LONGNA~1.$$$", "wb");
    ASSERT_NE(file, nullptr);
    dos::fputs("new A", file);
    dos::fclose(file);
    ASSERT_EQ(dos::rename("C:\\DATA\\LONGNA~1.TXT", "C:\\DATA\\LONGNA~1.$$0"), 0);
    ASSERT_EQ(dos::rename("C:\\DATA\\LONGNA~1.$$$", "C:\\DATA\\LONGNA~1.TXT"), 0);
    ASSERT_EQ(dos::remove("C:\\DATA\\LONGNA~1.$$0"), 0);
    dos::ForgetKeptListings();
    EXPECT_EQ(Listing(folder),
              (std::map<std::string, std::string>{{"LONGNA~1.TXT", "Long name A.txt"},
                                                  {"LONGNA~2.TXT", "Long name B.txt"}}));
    EXPECT_EQ(ReadHostFile(folder / "Long name A.txt"), "new A");
    EXPECT_EQ(ReadHostFile(folder / "Long name B.txt"), "B");
}

INSTANTIATE_TEST_SUITE_P(Records, DosAliasStoreTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? "InFolderTables" : "InAttributes";
                         });

// Two entries whose records claim one alias (copied in with their attributes): the one that
// held it in this session keeps it; in a new session, the first host name in byte order.
TEST(DosAliasStore, ClaimsOnOneAliasAreSettled)
{
    auto machine = TempMachine::Bare();
    const auto folder = machine.C("DATA");
    WriteHostFile(folder / "Report zeta.txt", "zeta");
    EXPECT_EQ(Listing(folder).at("REPORT~1.TXT"), "Report zeta.txt");
    WriteHostFile(folder / "Report alpha.txt", "alpha");
    ASSERT_TRUE(SetRecord(folder / "Report alpha.txt", "REPORT~1.TXT/Report alpha.txt"));
    EXPECT_EQ(Listing(folder),
              (std::map<std::string, std::string>{{"REPORT~1.TXT", "Report zeta.txt"},
                                                  {"REPORT~2.TXT", "Report alpha.txt"}}));

    WriteHostFile(folder / "Report beta.txt", "beta");
    WriteHostFile(folder / "Report gamma.txt", "gamma");
    ASSERT_TRUE(SetRecord(folder / "Report beta.txt", "REPORT~7.TXT/Report beta.txt"));
    ASSERT_TRUE(SetRecord(folder / "Report gamma.txt", "REPORT~7.TXT/Report gamma.txt"));
    dos::ForgetKeptListings();
    EXPECT_EQ(Listing(folder),
              (std::map<std::string, std::string>{{"REPORT~1.TXT", "Report zeta.txt"},
                                                  {"REPORT~2.TXT", "Report alpha.txt"},
                                                  {"REPORT~3.TXT", "Report gamma.txt"},
                                                  {"REPORT~7.TXT", "Report beta.txt"}}));
    // A record that names another host name, or no DOS name, claims nothing.
    WriteHostFile(folder / "Report delta.txt", "delta");
    ASSERT_TRUE(SetRecord(folder / "Report delta.txt", "REPORT~9.TXT/Report epsilon.txt"));
    WriteHostFile(folder / "Report eta.txt", "eta");
    ASSERT_TRUE(SetRecord(folder / "Report eta.txt", "NOT A NAME/Report eta.txt"));
    dos::ForgetKeptListings();
    const auto listed = Listing(folder);
    EXPECT_EQ(listed.at("REPORT~4.TXT"), "Report delta.txt");
    EXPECT_EQ(listed.at("REPORT~5.TXT"), "Report eta.txt");
}

}  // namespace
