// The control classes of BWCC.DLL.
#pragma once

#include "windows.h"

// BorShade: panels, group boxes and dividing lines. The low bits of the style choose the kind;
// 0x100 centres the caption, 0x8000 sets the caption off from the frame.
constexpr DWORD BSS_GROUP = 1;   // recessed group box or panel
constexpr DWORD BSS_HDIP = 2;    // horizontal line
constexpr DWORD BSS_VDIP = 3;    // vertical line
constexpr DWORD BSS_RGROUP = 6;  // raised group box
constexpr DWORD BSS_CAPTION = 0x8000;
constexpr DWORD BSS_CTEXT = 0x0100;

LRESULT BorShadeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT BorStaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
