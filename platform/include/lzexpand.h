// The LZ expansion library (LZEXPAND): copies that expand compressed (SZDD) files.
#pragma once

#include "windows.h"

struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    char szPathName[128];
};

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_CREATE 0x1000

#define LZERROR_BADINHANDLE (-1)
#define LZERROR_BADOUTHANDLE (-2)
#define LZERROR_READ (-3)
#define LZERROR_WRITE (-4)
#define LZERROR_GLOBALLOC (-5)
#define LZERROR_BADVALUE (-7)
#define LZERROR_UNKNOWNALG (-8)

// A negative handle on failure.
WINAPI_IMPORT int LZOpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuf, WORD wStyle);
// The number of bytes written to the destination, or a negative LZERROR_ value.
WINAPI_IMPORT LONG LZCopy(int hfSource, int hfDest);
WINAPI_IMPORT void LZClose(int hFile);
