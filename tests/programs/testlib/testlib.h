// TESTLIB.DLL's class "TestPanel", as the programs that use it see it.
#pragma once

// A panel with this style shows a message box at the end of its WM_NCDESTROY telling whether
// the library is still known then: the last thing a library's window procedure does.
#define TPS_REPORTEND 0x0001L
