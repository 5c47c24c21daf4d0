// Control ids of Program Manager's windows and dialogs.
#pragma once

#define IDC_ITEMS 100        // a group window's icons
#define IDM_RUN 200          // the frame's File menu: Run...
#define IDM_EXIT 201         // and Exit Windows
#define IDC_COMMANDLINE 300  // the Run dialog's command line
