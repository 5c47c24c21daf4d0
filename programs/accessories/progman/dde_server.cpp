/*
 * Answers DDE clients through DDEML. StartDdeServer sets up the instance and registers the name;
 * from then on DDEML calls ProgmanDdeCallback, which accepts conversations on the one topic and
 * passes execute strings to Execute. StopDdeServer undoes this, using the instance and string
 * handle kept in the two globals.
 */
#include "dde_server.h"

#include "ddeml.h"
#include "program_manager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

DWORD g_ddeInstance = 0;
HSZ g_progman = NULL;

// Takes the commands only when they all could be carried out.
HDDEDATA Execute(HDDEDATA data)
{
    // Called without a buffer, DdeGetData returns the size of the data; the second call copies it.
    DWORD size = DdeGetData(data, NULL, 0, 0);
    std::vector<char> bytes(size);
    DdeGetData(data, bytes.data(), size, 0);
    std::string text(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
    std::vector<TDdeCommand> commands;
    // The whole string is parsed before the first command runs, so a malformed one changes
    // nothing. Commands carried out before one that fails are not undone.
    if (!ParseDdeCommands(text, commands))
        return (HDDEDATA)DDE_FNOTPROCESSED;
    for (const TDdeCommand& command : commands)
        if (!CarryOutCommand(command))
            return (HDDEDATA)DDE_FNOTPROCESSED;
    return (HDDEDATA)DDE_FACK;
}

HDDEDATA CALLBACK ProgmanDdeCallback(UINT type, UINT, HCONV, HSZ topic, HSZ, HDDEDATA data, DWORD,
                                     DWORD)
{
    switch (type) {
        case XTYP_CONNECT:
            // DdeCmpStringHandles gives 0 for equal strings, so a match becomes the nonzero answer
            // that accepts the conversation.
            return (HDDEDATA)(uintptr_t)(DdeCmpStringHandles(topic, g_progman) == 0);
        case XTYP_EXECUTE:
            if (DdeCmpStringHandles(topic, g_progman) != 0)
                return (HDDEDATA)DDE_FNOTPROCESSED;
            return Execute(data);
        default:
            return NULL;
    }
}

}  // namespace

bool StartDdeServer()
{
    if (DdeInitialize(&g_ddeInstance, ProgmanDdeCallback, 0, 0) != DMLERR_NO_ERROR)
        return false;
    g_progman = DdeCreateStringHandle(g_ddeInstance, "PROGMAN", CP_WINANSI);
    return DdeNameService(g_ddeInstance, g_progman, NULL, DNS_REGISTER) != NULL;
}

void StopDdeServer()
{
    if (!g_ddeInstance)
        return;
    DdeNameService(g_ddeInstance, g_progman, NULL, DNS_UNREGISTER);
    DdeUninitialize(g_ddeInstance);
    // DdeInitialize takes a zero instance as a first registration, so the server can be started
    // again; a second stop does nothing.
    g_ddeInstance = 0;
}
