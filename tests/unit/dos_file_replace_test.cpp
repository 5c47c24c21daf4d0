// The platform's one way to replace files: a set of files replaced through holding names and a
// journal, and the recovery that the session's start runs over what a dead machine left.
#include "dos/file_replace_session.h"
#include "dos_test_machine.h"
#include "file_replace.h"

#include <new>

namespace {

using dos_test::ReadHostFile;
using dos_test::TempMachine;
using dos_test::WriteHostFile;
namespace fs = std::filesystem;

class FileReplacementTest : public ::testing::Test {
protected:
    TempMachine machine = TempMachine::Bare();

    void SetUp() override
    {
        WriteHostFile(machine.C("A.TXT"), "old a");
        WriteHostFile(machine.C("B.TXT"), "old b");
    }

    // A set of A.TXT and B.TXT with their new contents written (and committed, if asked), then
    // left as a dead machine leaves it: the object is never destroyed, and the journal no longer
    // belongs to a set of this process.
    void LeaveSet(bool committed)
    {
        alignas(dos::FileReplacement) static unsigned char left[8][sizeof(dos::FileReplacement)];
        static int used = 0;
        auto* set = new (left[used++ % 8]) dos::FileReplacement;
        std::string a = set->Add("C:\\A.TXT"), b = set->Add("C:\\B.TXT");
        ASSERT_EQ(a, "C:\\A.$R0");
        ASSERT_EQ(b, "C:\\B.$R0");
        ASSERT_TRUE(set->Begin());
        WriteHostFile(machine.C("A.$R0"), "new a");
        WriteHostFile(machine.C("B.$R0"), "new b");
        if (committed) {
            ASSERT_TRUE(set->Commit());
        }
        dos::ForgetLiveReplacements();
    }
};

TEST_F(FileReplacementTest, ReplacesEveryFileAndLeavesNothingElse)
{
    dos::FileReplacement set;
    std::string a = set.Add("C:\\A.TXT"), b = set.Add("C:\\B.TXT");
    ASSERT_TRUE(set.Begin());
    EXPECT_TRUE(fs::exists(machine.C("REPLACE0.JRN")));
    WriteHostFile(machine.C("A.$R0"), "new a");
    WriteHostFile(machine.C("B.$R0"), "new b");
    ASSERT_TRUE(set.Commit());
    ASSERT_TRUE(set.Finish());
    EXPECT_EQ(ReadHostFile(machine.C("A.TXT")), "new a");
    EXPECT_EQ(ReadHostFile(machine.C("B.TXT")), "new b");
    EXPECT_EQ(std::distance(fs::directory_iterator(machine.C()), fs::directory_iterator()), 2);
}

TEST_F(FileReplacementTest, ASetBeforeItsCommitIsUndoneByTheNextStart)
{
    LeaveSet(false);
    EXPECT_TRUE(dos::ReplacementsPending());
    EXPECT_TRUE(dos::RecoverFileReplacements());
    EXPECT_EQ(ReadHostFile(machine.C("A.TXT")), "old a");
    EXPECT_EQ(ReadHostFile(machine.C("B.TXT")), "old b");
    EXPECT_FALSE(fs::exists(machine.C("A.$R0")));
    EXPECT_FALSE(fs::exists(machine.C("REPLACE0.JRN")));
}

TEST_F(FileReplacementTest, ASetAfterItsCommitIsFinishedByTheNextStart)
{
    LeaveSet(true);
    // One file had taken its name when the machine died.
    fs::rename(machine.C("A.$R0"), machine.C("A.TXT"));
    EXPECT_TRUE(dos::RecoverFileReplacements());
    EXPECT_EQ(ReadHostFile(machine.C("A.TXT")), "new a");
    EXPECT_EQ(ReadHostFile(machine.C("B.TXT")), "new b");
    EXPECT_FALSE(dos::ReplacementsPending());
}

TEST_F(FileReplacementTest, AJournalThatCannotBeFinishedStaysAndHoldsItsFiles)
{
    LeaveSet(true);
    ASSERT_TRUE(dos_test::SetDosAttribute(machine.C("B.TXT"), "0x21"));
    std::string remaining;
    EXPECT_FALSE(dos::RecoverFileReplacements(&remaining));
    EXPECT_EQ(remaining, "C:\\B.TXT");
    EXPECT_EQ(ReadHostFile(machine.C("A.TXT")), "new a");
    EXPECT_TRUE(dos::ReplacementsPending());

    // No new set may replace a file the journal still holds; others may.
    dos::FileReplacement over;
    over.Add("C:\\B.TXT");
    EXPECT_FALSE(over.Begin());
    dos::FileReplacement elsewhere;
    EXPECT_EQ(elsewhere.Add("C:\\C.TXT"), "C:\\C.$R0");
    ASSERT_TRUE(elsewhere.Begin());
    EXPECT_TRUE(fs::exists(machine.C("REPLACE1.JRN")));
    elsewhere.Abandon();

    ASSERT_TRUE(dos_test::SetDosAttribute(machine.C("B.TXT"), "0x20"));
    EXPECT_TRUE(dos::RecoverFileReplacements());
    EXPECT_EQ(ReadHostFile(machine.C("B.TXT")), "new b");
}

TEST_F(FileReplacementTest, ALiveSetIsNotTouchedByARecovery)
{
    dos::FileReplacement set;
    set.Add("C:\\A.TXT");
    ASSERT_TRUE(set.Begin());
    WriteHostFile(machine.C("A.$R0"), "new a");
    EXPECT_TRUE(dos::RecoverFileReplacements());
    EXPECT_TRUE(fs::exists(machine.C("A.$R0")));
    ASSERT_TRUE(set.Commit());
    ASSERT_TRUE(set.Finish());
    EXPECT_EQ(ReadHostFile(machine.C("A.TXT")), "new a");
}

TEST_F(FileReplacementTest, OneFileWhoseRenameFailsStaysAsItWas)
{
    dos::FileReplacement set;
    set.Add("C:\\A.TXT");
    ASSERT_TRUE(set.Begin());
    WriteHostFile(machine.C("A.$R0"), "new a");
    ASSERT_TRUE(set.Commit());
    dos::InjectFailure(dos::FileOperation::Rename, "C:\\A.$R0");
    std::string failed;
    EXPECT_FALSE(set.Finish(&failed));
    EXPECT_EQ(failed, "C:\\A.TXT");
    EXPECT_EQ(ReadHostFile(machine.C("A.TXT")), "old a");
    EXPECT_FALSE(fs::exists(machine.C("A.$R0")));
    EXPECT_FALSE(dos::ReplacementsPending());
}

TEST_F(FileReplacementTest, AnOlderProgramsJournalIsFinishedToo)
{
    WriteHostFile(machine.C("A.NEW"), "new a");
    WriteHostFile(machine.C("OLD.JRN"), "commit\r\nC:\\A.NEW\r\nC:\\A.TXT\r\n");
    EXPECT_TRUE(dos::RecoverReplacementJournal("C:\\OLD.JRN"));
    EXPECT_EQ(ReadHostFile(machine.C("A.TXT")), "new a");
    EXPECT_FALSE(fs::exists(machine.C("OLD.JRN")));
}

}  // namespace
