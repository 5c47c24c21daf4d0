// The web display: serves the desktop to a browser.
#pragma once

#include "session/session_lock.h"

#include <filesystem>

namespace session {

struct WebDisplayOptions {
    int port = 0;           // a free one when 0
    bool newToken = false;  // rather than the token that the machine keeps
};

// Serves until the session is stopped; returns the exit code.
int RunWebDisplay(plat::SessionLock& lock, const std::filesystem::path& machine,
                  const WebDisplayOptions& options);

}  // namespace session
