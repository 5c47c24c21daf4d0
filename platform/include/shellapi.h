// The shell library (SHELL.DLL): what Program Manager asks of it.
#pragma once

#include "windows.h"

// Icon number nIconIndex (from 0, in the order of the module's resource script) of the
// program or library lpszExeFileName: a handle to free with DestroyIcon; null when the module
// has no such icon; 1 when the file is no module. With nIconIndex 0xFFFF, the number of icons.
WINAPI_IMPORT HICON ExtractIcon(HINSTANCE hInst, LPCSTR lpszExeFileName, UINT nIconIndex);
