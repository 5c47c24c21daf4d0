// The DDE management library (DDEML): conversations between tasks of the session.
//
// What this DDEML carries: client and server instances, string handles, data handles,
// conversations made by DdeConnect with a server that registered its service name, and
// synchronous execute transactions. Asynchronous transactions, advise loops, requests and pokes
// are not carried: DdeClientTransaction refuses them with DMLERR_INVALIDPARAMETER.
#pragma once

#include "windows.h"

#define DECLARE_DDE_HANDLE(name) \
    struct name##__;             \
    using name = name##__*
DECLARE_DDE_HANDLE(HSZ);
DECLARE_DDE_HANDLE(HCONV);
DECLARE_DDE_HANDLE(HDDEDATA);
#undef DECLARE_DDE_HANDLE

using PFNCALLBACK = HDDEDATA (*)(UINT wType, UINT wFmt, HCONV hConv, HSZ hsz1, HSZ hsz2,
                                 HDDEDATA hData, DWORD dwData1, DWORD dwData2);

struct CONVCONTEXT {
    UINT cb;
    UINT wFlags;
    UINT wCountryID;
    int iCodePage;
    DWORD dwLangID;
    DWORD dwSecurity;
};
using PCONVCONTEXT = CONVCONTEXT*;

#define CF_TEXT 1
#define CP_WINANSI 1004

// DdeInitialize
#define APPCMD_CLIENTONLY 0x00000010L
#define APPCMD_FILTERINITS 0x00000020L

// Transaction types, and the class and flag bits they are built of.
#define XTYPF_NOBLOCK 0x0002
#define XTYPF_NODATA 0x0004
#define XTYPF_ACKREQ 0x0008
#define XCLASS_MASK 0xFC00
#define XCLASS_BOOL 0x1000
#define XCLASS_DATA 0x2000
#define XCLASS_FLAGS 0x4000
#define XCLASS_NOTIFICATION 0x8000
#define XTYP_ERROR (0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_ADVDATA (0x0010 | XCLASS_FLAGS)
#define XTYP_ADVREQ (0x0020 | XCLASS_DATA | XTYPF_NOBLOCK)
#define XTYP_ADVSTART (0x0030 | XCLASS_BOOL)
#define XTYP_ADVSTOP (0x0040 | XCLASS_NOTIFICATION)
#define XTYP_EXECUTE (0x0050 | XCLASS_FLAGS)
#define XTYP_CONNECT (0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK)
#define XTYP_CONNECT_CONFIRM (0x0070 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_XACT_COMPLETE (0x0080 | XCLASS_NOTIFICATION)
#define XTYP_POKE (0x0090 | XCLASS_FLAGS)
#define XTYP_REGISTER (0x00A0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_REQUEST (0x00B0 | XCLASS_DATA)
#define XTYP_DISCONNECT (0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_UNREGISTER (0x00D0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_WILDCONNECT (0x00E0 | XCLASS_DATA | XTYPF_NOBLOCK)

// What a server answers to an execute, and a client finds in its result word.
#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FNOTPROCESSED 0x0000

#define TIMEOUT_ASYNC 0xFFFFFFFFUL
#define HDATA_APPOWNED 0x0001

// DdeNameService
#define DNS_REGISTER 0x0001
#define DNS_UNREGISTER 0x0002
#define DNS_FILTERON 0x0004
#define DNS_FILTEROFF 0x0008

// DdeGetLastError
#define DMLERR_NO_ERROR 0
#define DMLERR_ADVACKTIMEOUT 0x4000
#define DMLERR_BUSY 0x4001
#define DMLERR_DATAACKTIMEOUT 0x4002
#define DMLERR_DLL_NOT_INITIALIZED 0x4003
#define DMLERR_DLL_USAGE 0x4004
#define DMLERR_EXECACKTIMEOUT 0x4005
#define DMLERR_INVALIDPARAMETER 0x4006
#define DMLERR_LOW_MEMORY 0x4007
#define DMLERR_MEMORY_ERROR 0x4008
#define DMLERR_NOTPROCESSED 0x4009
#define DMLERR_NO_CONV_ESTABLISHED 0x400A
#define DMLERR_POKEACKTIMEOUT 0x400B
#define DMLERR_POSTMSG_FAILED 0x400C
#define DMLERR_REENTRANCY 0x400D
#define DMLERR_SERVER_DIED 0x400E
#define DMLERR_SYS_ERROR 0x400F
#define DMLERR_UNADVACKTIMEOUT 0x4010
#define DMLERR_UNFOUND_QUEUE_ID 0x4011

// Instances. *pidInst must be 0 for a new instance; a server (no APPCMD_CLIENTONLY) needs a
// callback. DMLERR_NO_ERROR on success.
WINAPI_IMPORT UINT DdeInitialize(DWORD* pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes);
WINAPI_IMPORT BOOL DdeUninitialize(DWORD idInst);
WINAPI_IMPORT UINT DdeGetLastError(DWORD idInst);

// String handles: the same text (without regard to case) gives the same handle in every
// instance of the session. A null text gives the null handle.
WINAPI_IMPORT HSZ DdeCreateStringHandle(DWORD idInst, LPCSTR psz, int iCodePage);
WINAPI_IMPORT BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz);
WINAPI_IMPORT BOOL DdeKeepStringHandle(DWORD idInst, HSZ hsz);
WINAPI_IMPORT DWORD DdeQueryString(DWORD idInst, HSZ hsz, LPSTR psz, DWORD cchMax, int iCodePage);
WINAPI_IMPORT int DdeCmpStringHandles(HSZ hsz1, HSZ hsz2);

// Data handles. Without HDATA_APPOWNED a handle passes to DDEML with the transaction that
// carries it, and DDEML frees it.
WINAPI_IMPORT HDDEDATA DdeCreateDataHandle(DWORD idInst, const void* pSrc, DWORD cb, DWORD cbOff,
                                           HSZ hszItem, UINT wFmt, UINT afCmd);
WINAPI_IMPORT DWORD DdeGetData(HDDEDATA hData, void* pDst, DWORD cbMax, DWORD cbOff);
WINAPI_IMPORT BYTE* DdeAccessData(HDDEDATA hData, DWORD* pcbDataSize);
WINAPI_IMPORT BOOL DdeUnaccessData(HDDEDATA hData);
WINAPI_IMPORT BOOL DdeFreeDataHandle(HDDEDATA hData);

// Servers: register (or unregister) a service name that clients connect to.
WINAPI_IMPORT HDDEDATA DdeNameService(DWORD idInst, HSZ hsz1, HSZ hsz2, UINT afCmd);

// Conversations and transactions.
WINAPI_IMPORT HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, PCONVCONTEXT pCC);
WINAPI_IMPORT BOOL DdeDisconnect(HCONV hConv);
// cbData 0xFFFFFFFF: pData is a data handle. A synchronous execute waits at most dwTimeout
// milliseconds for the server's answer, which it puts in *pdwResult (DDE_FACK when the server
// took the command); it returns non-zero when the server took it.
WINAPI_IMPORT HDDEDATA DdeClientTransaction(void* pData, DWORD cbData, HCONV hConv, HSZ hszItem,
                                            UINT wFmt, UINT wType, DWORD dwTimeout,
                                            DWORD* pdwResult);
