// Ids of NOTEPAD.EXE's menu commands and of its edit control.
#pragma once

#define IDM_SAVE 101
#define IDM_PRINT 102
#define IDM_EXIT 103

#define IDC_TEXT 15
