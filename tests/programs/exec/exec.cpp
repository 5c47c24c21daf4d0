// EXEC.EXE NAME...: changes to C:\WORK, runs each name with WinExec in turn and reports what
// each call returned: "started" for a value above 31, else the error number.
#include "dos.h"
#include "windows.h"

#include <cstdio>
#include <cstring>

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    char names[200];
    char report[400] = "";
    char line[80];
    char* name;
    UINT result;

    if (dos::chdir("C:\\WORK") != 0) {
        MessageBox(NULL, "C:\\WORK is missing", "Exec", MB_OK | MB_ICONSTOP);
        return 1;
    }
    strncpy(names, commandLine, sizeof names - 1);
    names[sizeof names - 1] = 0;
    for (name = strtok(names, " "); name; name = strtok(NULL, " ")) {
        result = WinExec(name, SW_SHOWNORMAL);
        if (result > 31)
            snprintf(line, sizeof line, "%s started\n", name);
        else
            snprintf(line, sizeof line, "%s failed %u\n", name, result);
        strcat(report, line);
    }
    MessageBox(NULL, report, "Exec", MB_OK);
    return 0;
}
