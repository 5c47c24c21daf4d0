// PROGMAN.EXE: the session's shell. Its frame window holds a window per program group; a
// double-click on an item runs it. Programs ask it for groups and items over DDE (service and
// topic PROGMAN), and it keeps them in the Windows directory across sessions.
#pragma once

#include "dde_commands.h"
#include "program_group.h"
#include "windows.h"

#include <string>
#include <vector>

extern HINSTANCE g_instance;
extern HWND g_frame;

inline constexpr const char kProgmanCaption[] = "Program Manager";

// The groups found at the start, each shown in its window.
void OpenGroups();
// One command of the DDE command language; false when it could not be carried out.
bool CarryOutCommand(const TDdeCommand& command);
