// The session's temporary folder (/tmp/win-session-XXXXXX), where the private copies of the
// modules that the session loads are kept. It is removed when the session ends; a session that
// was killed cannot do that, so each folder holds a lock that its session keeps for its whole
// life, and the next session that starts removes the folders whose lock is free.
#pragma once

#include "outcome.h"

#include <filesystem>
#include <string>

namespace plat {

class SessionFolder {
public:
    SessionFolder() = default;
    SessionFolder(const SessionFolder&) = delete;
    SessionFolder& operator=(const SessionFolder&) = delete;
    ~SessionFolder();

    // Makes the folder under `parent`, locked.
    outcome::Result<> Make(const std::filesystem::path& parent);
    // Removes the folder and gives its lock back.
    void Remove();
    const std::filesystem::path& Path() const { return m_path; }

    // Removes the session folders under `parent` whose session is gone: their lock is free.
    static void RemoveStale(const std::filesystem::path& parent);

private:
    std::filesystem::path m_path;
    int m_lockFd = -1;
};

}  // namespace plat
