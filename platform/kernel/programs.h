// Starting programs and loading libraries.
#pragma once

#include <string>

#include "windows.h"

namespace plat {

// WinExec without its transcript line: what the shell does when a person runs a program.
UINT StartProgram(const std::string& commandLine, UINT showCommand);
// GetTickCount for the platform's own use (a message's time), which no program asked for.
DWORD TickCount();

}  // namespace plat
