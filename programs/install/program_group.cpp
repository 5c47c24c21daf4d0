// The second phase of the installation: Program Manager asked over DDE for the Varnock group
// with its two items, the completion message, and the readme in Notepad.
#include "ddeml.h"
#include "install.h"

#include <string.h>

static DWORD idInst = 0;  // DdeInitialize wants 0 for a new instance
static HCONV hConv;
static HSZ hszService;
static HSZ hszTopic;
static HSZ hszItem;
static HDDEDATA hData;
static DWORD dwResult;

// An execute string goes as a data handle; one that cannot be made is skipped.
static void SendCommand(char* Command, DWORD Bytes)
{
    hData = DdeCreateDataHandle(idInst, Command, Bytes, 0, hszItem, CF_TEXT, 0);
    if (hData)
        DdeClientTransaction((void*)hData, 0xFFFFFFFFUL, hConv, hszItem, CF_TEXT, XTYP_EXECUTE,
                             1000, &dwResult);
}

int CreateProgramGroup(void)
{
    static char CreateGroup[] = "[CreateGroup(Varnock)]";
    // Both buffers go whole, 80 bytes with the zeros behind the text.
    char AddProgram[80] = "[AddItem(";
    char AddReadme[80] = "[AddItem(";

    MessageBox(NULL, "Files copied, now creating item in Program Manager.", "Create Item", MB_OK);

    strcat(AddProgram, ProgramDirectory);
    strcat(AddProgram, "\\varnock.exe, Varnock)]");
    strcat(AddReadme, ProgramDirectory);
    strcat(AddReadme, "\\readme.txt, Readme)]");

    if (DdeInitialize(&idInst, NULL, APPCMD_CLIENTONLY, 0L) != 0) {
        MessageBox(NULL, "Couldn't initialize DDE to setup icons in progman", "error", MB_OK);
        return 1;
    }
    hszService = DdeCreateStringHandle(idInst, "PROGMAN", CP_WINANSI);
    hszTopic = DdeCreateStringHandle(idInst, "PROGMAN", CP_WINANSI);
    hszItem = DdeCreateStringHandle(idInst, NULL, CP_WINANSI);

    hConv = DdeConnect(idInst, hszService, hszTopic, NULL);
    if (!hConv) {
        MessageBox(NULL, "Error with DDE init.", "DDE", MB_OK);
        return 1;
    }

    SendCommand(CreateGroup, sizeof CreateGroup);
    SendCommand(AddProgram, sizeof AddProgram);
    SendCommand(AddReadme, sizeof AddReadme);

    DdeDisconnect(hConv);
    DdeUninitialize(idInst);

    MessageBox(NULL,
               "Files copied to C:\\VARNOCK directory.\n Installation of Varnock Complete.\n"
               "You may read the README.TXT file, which includes information about Varnock.\n"
               "Use the menu command FILE|EXIT when finished.",
               "Install Complete", MB_ICONINFORMATION);
    WinExec("notepad.exe readme.txt", SW_SHOWMAXIMIZED);
    return 0;
}
