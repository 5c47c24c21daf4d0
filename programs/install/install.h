// INSTALL.EXE: the Varnock installer, written directly against the Windows API.
#pragma once

#include "windows.h"

// The program's instance, for the windows it creates.
extern HINSTANCE hInst;

// C:\VARNOCK, set when the files are copied and used again for the Program Manager items.
extern char ProgramDirectory[100];

// The two phases of the installation. Each returns 0 on success and 1 after it has shown the
// user what failed.
int RunInstallation(void);
int CopyProgramFiles(void);
int CreateProgramGroup(void);
