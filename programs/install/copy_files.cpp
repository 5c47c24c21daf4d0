// The first phase of the installation: C:\VARNOCK made when it is missing, then the six
// distributed files copied into it through the LZ expansion library, which expands the ones
// stored compressed.
#include <string.h>

#include "dos.h"
#include "install.h"
#include "lzexpand.h"

char ProgramDirectory[100];

#define FILE_COUNT 6

// The same name is the source, found from the current directory (the disk the installer was
// started from), and the name in the program directory.
static const char *FileNames[FILE_COUNT] = {
    "Varnock.exe", "bwcc.dll", "varnockh.hlp", "varnock.ini", "readme.txt", "order.frm",
};

static const char *CopyErrors[FILE_COUNT] = {
    "Couldn't copy VARNOCK.EXE", "Couldn't copy bwcc.dll", "Couldn't copy varnockh.hlp",
    "Couldn't copy varnock.ini", "Couldn't copy readme.txt", "Couldn't copy order.frm",
};

int RunInstallation(void)
{
    if (CopyProgramFiles() == 1)
        return 1;
    return CreateProgramGroup();
}

int CopyProgramFiles(void)
{
    char Source[100];
    char Destination[100];
    OFSTRUCT SourceOf;
    OFSTRUCT DestinationOf;
    int hSource;
    int hDestination;
    LONG Result;
    int i;

    if (dos::access("c:\\varnock", 0) != 0) {
        if (dos::mkdir("C:\\varnock") != 0)
            MessageBox(NULL, "Unable to create varnock directory", "Create error", MB_ICONEXCLAMATION);
    }
    strcpy(ProgramDirectory, "C:\\VARNOCK");

    for (i = 0; i < FILE_COUNT; i++) {
        strcpy(Source, FileNames[i]);
        strcpy(Destination, ProgramDirectory);
        strcat(Destination, "\\");
        strcat(Destination, FileNames[i]);

        hSource = LZOpenFile(Source, &SourceOf, OF_READ);
        // OF_CREATE empties a file that is already there, so a source that cannot be read must
        // not get that far: the copy installed before stays as it was.
        if (hSource < 0) {
            Result = hSource;
        } else {
            hDestination = LZOpenFile(Destination, &DestinationOf, OF_CREATE);
            Result = LZCopy(hSource, hDestination);
            LZClose(hDestination);
        }
        LZClose(hSource);

        if (Result < 0) {
            MessageBox(NULL, CopyErrors[i], "File error", MB_ICONEXCLAMATION);
            return 1;
        }
    }
    return 0;
}
