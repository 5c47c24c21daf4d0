/*
 * Prints that the web display is not available and returns 2 without serving anything.
 */
#include "web_display.h"

#include <iostream>

namespace session {

int RunWebDisplay(std::unique_lock<std::mutex>&, const std::filesystem::path&) {
    std::cerr << "win: the web display is not available yet; use --display headless --script FILE\n";
    return 2;
}

}  // namespace session
