// WHERE.EXE: says which file it was started from and in which current directory. The scenarios
// copy it under other names into several folders to see which copy WinExec finds.
#include "dos.h"
#include "windows.h"

#include <cstdio>

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    char file[128];
    char directory[128];
    char text[300];
    GetModuleFileName(instance, file, sizeof file);
    if (!dos::getcwd(directory, sizeof directory))
        directory[0] = 0;
    snprintf(text, sizeof text, "%s in %s", file, directory);
    MessageBox(NULL, text, "Where", MB_OK);
    return 0;
}
