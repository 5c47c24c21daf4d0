#include "kernel/session_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

namespace plat {

namespace {
constexpr const char* kPrefix = "win-session-";
constexpr const char* kLockName = "session.lock";

// Whether the folder's lock could be taken: its session is gone. A folder without a lock is
// left alone: it may belong to a session that is being made right now.
bool IsStale(const std::filesystem::path& folder)
{
    int fd = ::open((folder / kLockName).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}
}  // namespace

SessionFolder::~SessionFolder()
{
    Remove();
}

outcome::Result<> SessionFolder::Make(const std::filesystem::path& parent)
{
    std::string pattern = (parent / (std::string(kPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return outcome::Fail(outcome::Code::HostIo,
                             "cannot make a temporary folder in " + parent.string(), parent);
    m_path = pattern;
    // The lock is taken before the file gets its name, so that no other session ever sees the
    // folder's lock free while this one lives.
    auto unnamed = m_path / (std::string(kLockName) + ".new");
    m_lockFd = ::open(unnamed.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_lockFd < 0 || ::flock(m_lockFd, LOCK_EX) != 0 ||
        ::rename(unnamed.c_str(), (m_path / kLockName).c_str()) != 0) {
        Remove();
        return outcome::Fail(outcome::Code::HostIo, "cannot lock the temporary folder " + pattern,
                             pattern);
    }
    return {};
}

void SessionFolder::Remove()
{
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        m_path.clear();
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

void SessionFolder::RemoveStale(const std::filesystem::path& parent)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0 || !entry.is_directory(error) || entry.is_symlink(error))
            continue;
        if (!IsStale(entry.path()))
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace plat
