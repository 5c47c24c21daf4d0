// Control ids of OPTIMIZE.EXE's window.
#pragma once

#define IDC_CLEAN 101
#define IDC_SUMMARY 110
#define IDC_FINDINGS 111
