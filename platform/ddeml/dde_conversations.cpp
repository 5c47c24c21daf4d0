// DdeConnect and DdeDisconnect, and the server's side of both.
#include "ddeml/dde_state.h"
#include "kernel/session_lock.h"
#include "kernel/task.h"

namespace plat::dde {

namespace {
// The key is the number behind the handle. An entry names its two sides by instance id, not by
// pointer, so a side that has ended shows up as a null from FindDdeInstance.
std::map<uintptr_t, Conversation> g_conversations;
// Only counts up, so the handle of an ended conversation finds nothing rather than a newer
// conversation.
uintptr_t g_nextConversation = 0x2000;

// How long a client waits for a server to take a connection. A server answers from its message
// loop, so only one that is busy and not looking at its queue keeps a client waiting this long.
constexpr DWORD kConnectTimeLimit = 1000;

// An id without a live instance gives FALSE, so two ended instances do not pass for one task.
BOOL SameTask(DWORD a, DWORD b)
{
    DdeInstance* first = FindDdeInstance(a);
    DdeInstance* second = FindDdeInstance(b);
    return first && second && first->task == second->task;
}
}  // namespace

// The pointer leads into the map: adding other conversations leaves it valid, ending this one does
// not. Copy what is needed before calling a program's callback, which may disconnect.
Conversation* FindConversation(HCONV handle)
{
    auto it = g_conversations.find(reinterpret_cast<uintptr_t>(handle));
    return it == g_conversations.end() ? nullptr : &it->second;
}

// The handle field of the argument is overwritten here, so callers leave it null.
HCONV AddConversation(Conversation conversation)
{
    uintptr_t value = g_nextConversation++;
    conversation.handle = reinterpret_cast<HCONV>(value);
    g_conversations[value] = conversation;
    return conversation.handle;
}

// Gives a list of its own, so that EndInstance can erase conversations while it walks the result.
std::vector<HCONV> ConversationsOf(DWORD instance)
{
    std::vector<HCONV> found;
    for (auto& [value, conversation] : g_conversations)
        if (conversation.client == instance || conversation.server == instance)
            found.push_back(conversation.handle);
    return found;
}

void EndConversation(HCONV handle, DWORD endingInstance)
{
    Conversation* conversation = FindConversation(handle);
    if (!conversation)
        return;
    // Read before the erase below, which leaves the conversation pointer dangling.
    DWORD partner =
        conversation->client == endingInstance ? conversation->server : conversation->client;
    // Erased before the partner hears of it: by the time its callback runs, the handle finds no
    // conversation, and disconnecting it again from there fails instead of sending a second notice
    // back.
    g_conversations.erase(reinterpret_cast<uintptr_t>(handle));
    DdeInstance* other = FindDdeInstance(partner);
    if (!other || !other->callback)
        return;
    // Nobody waits for this request, so its waiter stays null and the result of the post is
    // ignored.
    Request request;
    request.kind = RequestKind::Disconnect;
    request.from = endingInstance;
    request.to = partner;
    request.conversation = handle;
    PostRequest(std::move(request), WM_DDE_TERMINATE);
}

void ServeConnect(HWND eventWindow, Request& request)
{
    DdeInstance* server = InstanceOfWindow(eventWindow);
    // InstanceOfWindow finds an instance whether or not it is still alive; FindDdeInstance adds
    // that test.
    if (!server || !server->callback || !FindDdeInstance(server->id)) {
        Answer(request, 0);
        return;
    }
    // Copied because the callback may end its own instance, after which the server pointer must
    // not be used.
    DWORD serverId = server->id;
    // A client that named no service is given the first name the server registered: with A and B
    // registered in that order, it gets A. A server without names passes null.
    HSZ service = request.service            ? request.service
                  : server->services.empty() ? nullptr
                                             : server->services.front();
    BOOL same = SameTask(request.from, serverId);
    HDDEDATA taken =
        server->callback(XTYP_CONNECT, 0, nullptr, request.topic, service, nullptr, 0, same);
    // The client may have stopped waiting, or either side ended, while the server decided.
    if (!taken || !request.waiter || !FindDdeInstance(serverId) || !FindDdeInstance(request.from)) {
        Answer(request, 0);
        return;
    }
    // The conversation is in the map before the answer wakes the client, so the handle works as
    // soon as DdeConnect returns it.
    HCONV conversation = AddConversation({nullptr, request.from, serverId, service, request.topic});
    Answer(request, reinterpret_cast<LRESULT>(conversation));
    // The confirmation follows the answer and goes only to a server that is still there, hence the
    // new lookup by id.
    if (DdeInstance* confirmed = FindDdeInstance(serverId); confirmed && confirmed->callback)
        confirmed->callback(XTYP_CONNECT_CONFIRM, 0, conversation, request.topic, service, nullptr,
                            0, same);
}

// Gives no answer, since EndConversation does not wait for one.
void ServeDisconnect(HWND eventWindow, Request& request)
{
    DdeInstance* instance = InstanceOfWindow(eventWindow);
    if (!instance || !instance->callback || !FindDdeInstance(instance->id))
        return;
    // If the side that disconnected has itself ended since, SameTask no longer finds it and the
    // callback gets FALSE.
    instance->callback(XTYP_DISCONNECT, 0, request.conversation, nullptr, nullptr, nullptr, 0,
                       SameTask(request.from, instance->id));
}

}  // namespace plat::dde

using namespace plat;
using namespace plat::dde;

HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, PCONVCONTEXT)
{
    PLAT_REQUIRE_SESSION_LOCK();
    DdeInstance* client = CallerDdeInstance(idInst);
    if (!client)
        return nullptr;
    // Each server that registered the service (any server, for no service) is asked in turn,
    // until one takes the conversation.
    std::vector<DWORD> candidates;
    // Only ids are kept: the waits below let other tasks run, and these may end instances and
    // leave pointers dangling. PostRequest looks the id up again and gives null for one that has
    // gone, and the loop moves on to the next.
    for (DdeInstance* server : Servers()) {
        if (server->id == idInst)
            continue;
        bool offers = !hszService;
        for (HSZ name : server->services)
            offers = offers || name == hszService;
        if (offers)
            candidates.push_back(server->id);
    }
    for (DWORD server : candidates) {
        Request request;
        request.kind = RequestKind::Connect;
        request.from = idInst;
        request.to = server;
        request.service = hszService;
        request.topic = hszTopic;
        auto posted = PostRequest(std::move(request), WM_DDE_INITIATE);
        // An answer of 0 is a refusal, like a missing one. The time limit counts for each
        // candidate anew, so three busy servers can hold the client for about 3 seconds.
        if (posted && AwaitAnswer(*posted, kConnectTimeLimit) && posted->answer)
            return reinterpret_cast<HCONV>(posted->answer);
    }
    // Looked up again because the client's instance may have ended during a wait.
    if (DdeInstance* still = FindDdeInstance(idInst))
        still->lastError = DMLERR_NO_CONV_ESTABLISHED;
    return nullptr;
}

BOOL DdeDisconnect(HCONV hConv)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Conversation* conversation = FindConversation(hConv);
    if (!conversation)
        return FALSE;
    Task* caller = CurrentTask();
    // Instance ids start at 1, so 0 can stand for "the caller is on neither side".
    DWORD side = 0;
    // Only a task that owns one of the sides may disconnect. If it owns both, it counts as the
    // client, and the server's callback is told.
    if (DdeInstance* client = FindDdeInstance(conversation->client);
        client && client->task == caller)
        side = client->id;
    else if (DdeInstance* server = FindDdeInstance(conversation->server);
             server && server->task == caller)
        side = server->id;
    if (!side)
        return FALSE;
    EndConversation(hConv, side);
    return TRUE;
}
