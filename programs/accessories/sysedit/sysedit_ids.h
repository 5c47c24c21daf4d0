// Ids of SYSEDIT.EXE's menu commands and of the edit control of each of its windows.
#pragma once

#define IDM_SAVE 101
#define IDM_EXIT 102

#define IDC_TEXT 100
