// Data handles: blocks of bytes that pass between the partners of a conversation.
#include "ddeml/dde_state.h"
#include "kernel/session_lock.h"

#include <algorithm>
#include <cstring>

namespace plat::dde {

namespace {
// Handle values start above 1, which a transaction returns for "done".
std::map<uintptr_t, std::shared_ptr<DataObject>> g_data;
// Counts up without reuse, so a freed handle finds nothing instead of someone else's block.
uintptr_t g_nextData = 0x100;
}  // namespace

// The map holds one reference to the block. Anyone else who holds the shared pointer, such as a
// request on its way, keeps the bytes alive after the handle is removed.
HDDEDATA AddDataHandle(std::shared_ptr<DataObject> data)
{
    uintptr_t value = g_nextData++;
    g_data[value] = std::move(data);
    return reinterpret_cast<HDDEDATA>(value);
}

std::shared_ptr<DataObject> FindData(HDDEDATA handle)
{
    auto it = g_data.find(reinterpret_cast<uintptr_t>(handle));
    return it == g_data.end() ? nullptr : it->second;
}

// Removing a handle that is already gone does nothing; ServeExecute relies on this when the
// callback has freed its handle.
void RemoveDataHandle(HDDEDATA handle)
{
    g_data.erase(reinterpret_cast<uintptr_t>(handle));
}

}  // namespace plat::dde

using namespace plat;
using namespace plat::dde;

HDDEDATA DdeCreateDataHandle(DWORD idInst, const void* pSrc, DWORD cb, DWORD cbOff, HSZ hszItem,
                             UINT wFmt, UINT afCmd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!CallerDdeInstance(idInst))
        return nullptr;
    auto data = std::make_shared<DataObject>();
    // The cb bytes from cbOff on in the source; without a source, cb zero bytes to fill later.
    data->bytes.assign(cb, 0);
    // The offset counts in the source only: with cb 4 and cbOff 8, source bytes 8 to 11 become
    // bytes 0 to 3 of the block.
    if (pSrc && cb)
        std::memcpy(data->bytes.data(), static_cast<const BYTE*>(pSrc) + cbOff, cb);
    data->format = wFmt;
    data->item = hszItem;
    data->appOwned = (afCmd & HDATA_APPOWNED) != 0;
    return AddDataHandle(std::move(data));
}

DWORD DdeGetData(HDDEDATA hData, void* pDst, DWORD cbMax, DWORD cbOff)
{
    PLAT_REQUIRE_SESSION_LOCK();
    auto data = FindData(hData);
    if (!data)
        return 0;
    DWORD size = static_cast<DWORD>(data->bytes.size());
    // Without a destination the call asks for the size, which is that of the whole block whatever
    // cbOff says.
    if (!pDst)
        return size;
    // Must come before the subtraction below, which is unsigned: size 10 less offset 12 would wrap
    // to a huge count.
    if (cbOff >= size)
        return 0;
    // With 10 bytes, offset 6 and room for 8, the 4 bytes that remain are copied.
    DWORD copied = std::min(cbMax, size - cbOff);
    std::memcpy(pDst, data->bytes.data() + cbOff, copied);
    return copied;
}

BYTE* DdeAccessData(HDDEDATA hData, DWORD* pcbDataSize)
{
    PLAT_REQUIRE_SESSION_LOCK();
    auto data = FindData(hData);
    if (!data)
        return nullptr;
    if (pcbDataSize)
        *pcbDataSize = static_cast<DWORD>(data->bytes.size());
    // Points into the block itself, not at a copy, so it is good only while the block lives. An
    // empty block may give null as well; the size of 0 tells it from an unknown handle.
    return data->bytes.data();
}

BOOL DdeUnaccessData(HDDEDATA hData)
{
    PLAT_REQUIRE_SESSION_LOCK();
    // DdeAccessData counts nothing and locks nothing, so there is only the handle to check.
    return FindData(hData) ? TRUE : FALSE;
}

BOOL DdeFreeDataHandle(HDDEDATA hData)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!FindData(hData))
        return FALSE;
    RemoveDataHandle(hData);
    return TRUE;
}
