// INST.EXE: shows what an instance sees of itself and of an earlier instance, then ends with
// the exit code given on its command line.
//
// The counter is global data: every instance has its own, so each one shows 1.
#include "windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static int g_instances = 0;

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    char previousFile[128] = "none";
    char text[200];
    ++g_instances;
    if (previous == instance)
        strcpy(previousFile, "itself");
    else if (previous)
        GetModuleFileName(previous, previousFile, sizeof previousFile);
    snprintf(text, sizeof text, "instances counted=%d previous=%s", g_instances, previousFile);
    MessageBox(NULL, text, "Instance", MB_OK);
    return atoi(commandLine);
}
