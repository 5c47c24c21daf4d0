// HELPCALL.EXE STEP...: calls WinHelp as a program does, one step per word of its command
// line, and ends. A step is contents:FILE (HELP_CONTENTS), quit:FILE (HELP_QUIT) or cd:DIR
// (a change of the current directory, to see where WinHelp looks for a bare name).
#include "dos.h"
#include "windows.h"

#include <cstdio>
#include <cstring>

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    char steps[200];
    char* step;

    strncpy(steps, commandLine, sizeof steps - 1);
    steps[sizeof steps - 1] = 0;
    for (step = strtok(steps, " "); step; step = strtok(NULL, " ")) {
        if (strncmp(step, "contents:", 9) == 0) {
            WinHelp(NULL, step + 9, HELP_CONTENTS, 0);
        } else if (strncmp(step, "quit:", 5) == 0) {
            WinHelp(NULL, step + 5, HELP_QUIT, 0);
        } else if (strncmp(step, "cd:", 3) == 0) {
            if (dos::chdir(step + 3) != 0)
                return 1;
        } else {
            return 2;
        }
    }
    return 0;
}
