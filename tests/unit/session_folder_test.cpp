// The session's temporary folder: removed when the session ends, and left behind by a session
// that was killed only until the next session starts.
#include "kernel/session_folder.h"

#include "dos_test_machine.h"

namespace {

namespace fs = std::filesystem;
using dos_test::WriteHostFile;

TEST(SessionFolderTest, RemovesOnlyTheFoldersOfSessionsThatAreGone)
{
    const fs::path parent = dos_test::MakeTempFolder();
    plat::SessionFolder live;
    const auto made = live.Make(parent);
    ASSERT_TRUE(made) << made.error().message;
    // A killed session's folder: its lock file is there, and nobody holds it.
    const fs::path gone = parent / "win-session-gone00";
    WriteHostFile(gone / "session.lock", "");
    WriteHostFile(gone / "VARNOCK.EXE", "a private copy");
    // A folder that is being made has no lock file yet; other folders are not the session's.
    const fs::path young = parent / "win-session-young0";
    fs::create_directories(young);
    const fs::path other = parent / "other";
    WriteHostFile(other / "session.lock", "");

    plat::SessionFolder::RemoveStale(parent);
    EXPECT_TRUE(fs::exists(live.Path() / "session.lock"));
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(other));

    const fs::path livePath = live.Path();
    live.Remove();
    EXPECT_FALSE(fs::exists(livePath));
    fs::remove_all(parent);
}

}  // namespace
