// The web display: serves the desktop to a browser.
#pragma once

#include <filesystem>
#include <mutex>

namespace session {

// Serves until the session is stopped; returns the exit code.
int RunWebDisplay(std::unique_lock<std::mutex>& lock, const std::filesystem::path& machine);

}  // namespace session
