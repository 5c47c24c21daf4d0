// The screen that the session plays, as the programs lay themselves out: VGA's 640 by 480
// pixels unless the machine's display driver offers 800 by 600 or 1024 by 768.
#pragma once

#include "outcome.h"

#include <filesystem>
#include <string>

namespace plat {

constexpr int kDefaultScreenWidth = 640;
constexpr int kDefaultScreenHeight = 480;

int ScreenWidth();
int ScreenHeight();
// Chooses the screen's size; false (and the size unchanged) for one that no driver offers.
bool SetScreenSize(int width, int height);
// Takes the size from the machine's machine.ini, section [display], key screen (800x600, say);
// 640 by 480 without one.
outcome::Result<> ReadScreenSize(const std::filesystem::path& machineIni);

}  // namespace plat
