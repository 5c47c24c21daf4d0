// The first phase of the installation: C:\VARNOCK made when it is missing, then the six
// distributed files copied into it through the LZ expansion library, which expands the ones
// stored compressed.
//
// Opening the destination itself with OF_CREATE would empty a file installed before, and leave
// it empty or cut when the source is damaged or the machine dies during the copy. Each copy is
// therefore made under a name of its own beside the destination, committed to the disk, and
// renamed into place only when it is whole (file_replace.h): an installed file is always the
// one installed before or the new one.
#include "dos.h"
#include "file_replace.h"
#include "install.h"
#include "lzexpand.h"

#include <string.h>

#include <string>

char ProgramDirectory[100];

#define FILE_COUNT 6

// The same name is the source, found from the current directory (the disk the installer was
// started from), and the name in the program directory.
static const char* FileNames[FILE_COUNT] = {
    "Varnock.exe", "bwcc.dll", "varnockh.hlp", "varnock.ini", "readme.txt", "order.frm",
};

static const char* CopyErrors[FILE_COUNT] = {
    "Couldn't copy VARNOCK.EXE", "Couldn't copy bwcc.dll",   "Couldn't copy varnockh.hlp",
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
            MessageBox(NULL, "Unable to create varnock directory", "Create error",
                       MB_ICONEXCLAMATION);
    }
    strcpy(ProgramDirectory, "C:\\VARNOCK");

    for (i = 0; i < FILE_COUNT; i++) {
        strcpy(Source, FileNames[i]);
        strcpy(Destination, ProgramDirectory);
        strcat(Destination, "\\");
        strcat(Destination, FileNames[i]);

        dos::FileReplacement Replacement;
        std::string Holding = Replacement.Add(Destination);
        hSource = LZOpenFile(Source, &SourceOf, OF_READ);
        if (hSource < 0) {
            Result = hSource;
        } else if (Holding.empty() || !Replacement.Begin()) {
            Result = -1;
        } else {
            hDestination = LZOpenFile(Holding.c_str(), &DestinationOf, OF_CREATE);
            Result = LZCopy(hSource, hDestination);
            if (Result >= 0 && dos::_commit(hDestination) != 0)
                Result = -1;
            LZClose(hDestination);
        }
        LZClose(hSource);
        if (Result >= 0 && (!Replacement.Commit() || !Replacement.Finish()))
            Result = -1;
        if (Result < 0)
            Replacement.Abandon();

        if (Result < 0) {
            MessageBox(NULL, CopyErrors[i], "File error", MB_ICONEXCLAMATION);
            return 1;
        }
    }
    return 0;
}
