// DDECLI.EXE SERVICE TOPIC COMMAND: a DDE client for the platform's DDEML scenarios. It connects,
// sends COMMAND as one synchronous execute (with its terminating zero, one second at most),
// disconnects, and shows what each step returned.
#include "ddeml.h"
#include "windows.h"

#include <stdio.h>
#include <string.h>

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    char service[64] = "", topic[64] = "", command[200] = "", text[200];
    DWORD ddeInstance = 0, result = 0;
    sscanf(commandLine, "%63s %63s %199s", service, topic, command);

    if (DdeInitialize(&ddeInstance, NULL, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
        return 1;
    HSZ hszService = DdeCreateStringHandle(ddeInstance, service, CP_WINANSI);
    HSZ hszTopic = DdeCreateStringHandle(ddeInstance, topic, CP_WINANSI);
    HCONV conversation = DdeConnect(ddeInstance, hszService, hszTopic, NULL);
    if (!conversation) {
        snprintf(text, sizeof text, "no conversation, error 0x%04X", DdeGetLastError(ddeInstance));
    } else {
        HDDEDATA data = DdeCreateDataHandle(ddeInstance, command, (DWORD)strlen(command) + 1, 0,
                                            NULL, CF_TEXT, 0);
        HDDEDATA done = DdeClientTransaction((void*)data, 0xFFFFFFFFUL, conversation, NULL, CF_TEXT,
                                             XTYP_EXECUTE, 1000, &result);
        UINT error = DdeGetLastError(ddeInstance);
        // The handle went with the transaction.
        BOOL freed = DdeFreeDataHandle(data);
        DdeDisconnect(conversation);
        snprintf(text, sizeof text, "execute returned %d, result 0x%04X, error 0x%04X, handle %s",
                 done ? 1 : 0, (unsigned)result, error, freed ? "still there" : "gone");
    }
    DdeUninitialize(ddeInstance);
    MessageBox(NULL, text, "DDE client", MB_OK);
    return 0;
}
