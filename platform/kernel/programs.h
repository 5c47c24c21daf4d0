// Starting programs and loading libraries.
#pragma once

#include "windows.h"

#include <string>

namespace plat {

// WinExec without its transcript line: what the shell does when a person runs a program.
UINT StartProgram(const std::string& commandLine, UINT showCommand);
// Frees the libraries that FreeLibrary kept for windows of their classes once the last of
// those windows is gone; called after a window is destroyed.
void FreeLibrariesKeptForWindows();
// GetTickCount for the platform's own use (a message's time), which no program asked for.
DWORD TickCount();

}  // namespace plat
