// The web display: serves the desktop to a browser.
#pragma once

#include <filesystem>
#include <mutex>

namespace session {

struct WebDisplayOptions {
    int port = 0;           // a free one when 0
    bool newToken = false;  // rather than the token that the machine keeps
};

// Serves until the session is stopped; returns the exit code.
int RunWebDisplay(std::unique_lock<std::mutex>& lock, const std::filesystem::path& machine,
                  const WebDisplayOptions& options);

}  // namespace session
