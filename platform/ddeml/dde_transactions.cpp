// DdeClientTransaction, and the server's side of an execute.
#include "ddeml/dde_state.h"
#include "display/text_encoding.h"
#include "kernel/session.h"
#include "kernel/session_lock.h"

#include <cstring>

namespace plat::dde {

namespace {
// "dde execute SERVICE TOPIC BYTES "TEXT"": the bytes as the client handed them over, the text
// up to the first zero byte.
void RecordExecute(const Conversation& conversation, const DataObject& data)
{
    const char* bytes = reinterpret_cast<const char*>(data.bytes.data());
    // The length is bounded by the block's size, because the client need not have sent a zero
    // byte. The 5 bytes a, b, 0, c, d are recorded with the count 5 and the text "ab".
    std::string text(bytes, strnlen(bytes, data.bytes.size()));
    Record("dde execute " + StringOf(conversation.service) + " " + StringOf(conversation.topic) +
           " " + std::to_string(data.bytes.size()) + " " + QuoteAnsi(text));
}
}  // namespace

void ServeExecute(HWND eventWindow, Request& request)
{
    DdeInstance* server = InstanceOfWindow(eventWindow);
    Conversation* conversation = FindConversation(request.conversation);
    // Executes run from client to server only, so the instance must be the conversation's server.
    // A conversation that ended while the request was queued is no longer found and gets the same
    // refusal.
    if (!server || !server->callback || !conversation || conversation->server != server->id) {
        Answer(request, DDE_FNOTPROCESSED);
        return;
    }
    // Copied first, since the callback may disconnect and so erase the conversation.
    HCONV handle = conversation->handle;
    HSZ topic = conversation->topic;
    // The server sees the client's bytes through a handle of its own, valid during the call.
    HDDEDATA data = AddDataHandle(request.data);
    HDDEDATA result = server->callback(XTYP_EXECUTE, 0, handle, topic, nullptr, data, 0, 0);
    // The handle goes even if the callback kept its value; the bytes live on as long as the
    // request holds them.
    RemoveDataHandle(data);
    // Only the low 16 bits of the callback's result count; they hold the DDE_F... flags that the
    // client tests.
    Answer(request, static_cast<LRESULT>(reinterpret_cast<uintptr_t>(result) & 0xFFFF));
}

}  // namespace plat::dde

using namespace plat;
using namespace plat::dde;

HDDEDATA DdeClientTransaction(void* pData, DWORD cbData, HCONV hConv, HSZ, UINT, UINT wType,
                              DWORD dwTimeout, DWORD* pdwResult)
{
    PLAT_REQUIRE_SESSION_LOCK();
    // A data handle passes to DDEML with the transaction, unless its owner keeps it.
    std::shared_ptr<DataObject> data;
    // This size marks pData as a data handle instead of a pointer to bytes.
    if (cbData == 0xFFFFFFFF) {
        HDDEDATA handle = static_cast<HDDEDATA>(pData);
        data = FindData(handle);
        // Happens before the checks below, so a handle that is not owned by the program is used up
        // even when the transaction is then rejected.
        if (data && !data->appOwned)
            RemoveDataHandle(handle);
    } else if (pData) {
        data = std::make_shared<DataObject>();
        // The request carries a copy, so it does not depend on the client's buffer after the call.
        data->bytes.assign(static_cast<const BYTE*>(pData),
                           static_cast<const BYTE*>(pData) + cbData);
    }
    Conversation* conversation = FindConversation(hConv);
    // The calling task must own the client side; the server of the conversation gets null here.
    DdeInstance* client = conversation ? CallerDdeInstance(conversation->client) : nullptr;
    if (!client)
        return nullptr;
    // Only an execute that waits for its answer is carried out. Missing data covers both a null
    // pointer and a handle that finds no block.
    if (wType != XTYP_EXECUTE || dwTimeout == TIMEOUT_ASYNC || !data) {
        client->lastError = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    // Recorded before the post, so the line appears also for an execute that fails or times out.
    RecordExecute(*conversation, *data);
    DWORD clientId = client->id;
    Request request;
    request.kind = RequestKind::Execute;
    request.from = clientId;
    request.to = conversation->server;
    request.conversation = hConv;
    request.data = std::move(data);
    auto posted = PostRequest(std::move(request), WM_DDE_EXECUTE);
    if (!posted) {
        client->lastError = DMLERR_POSTMSG_FAILED;
        return nullptr;
    }
    bool answered = AwaitAnswer(*posted, dwTimeout);
    // The wait let other tasks run and served this task's own requests, so the instance may have
    // ended: the old pointer is replaced before use.
    client = FindDdeInstance(clientId);
    // After a timeout the caller's result variable is left as it was.
    if (!answered) {
        if (client)
            client->lastError = DMLERR_EXECACKTIMEOUT;
        return nullptr;
    }
    if (pdwResult)
        *pdwResult = static_cast<DWORD>(posted->answer);
    // A server that ended during the wait has answered 0: neither flag is set, so the client gets
    // null and DMLERR_NOTPROCESSED.
    if (posted->answer & DDE_FACK)
        return reinterpret_cast<HDDEDATA>(1);
    if (client)
        client->lastError = (posted->answer & DDE_FBUSY) ? DMLERR_BUSY : DMLERR_NOTPROCESSED;
    return nullptr;
}
