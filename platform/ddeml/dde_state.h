// What DDEML keeps for the session: instances, string atoms, data objects, conversations, and
// the requests that one instance makes of another.
//
// Every instance has a hidden event window, owned by its task. A partner's request (connect,
// execute, disconnect) is posted to that window with the DDE message of Windows' own DDE
// protocol, so the server's callback runs on the server's task, from its own message loop,
// when it next looks for messages. The requester waits for the answer without holding the
// turn (see dde_wait.h).
#pragma once

#include "ddeml.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {
struct Task;
}

namespace plat::dde {

// The messages of Windows' DDE protocol that carry requests to an event window. lParam names
// the request.
constexpr UINT WM_DDE_INITIATE = 0x03E0;
constexpr UINT WM_DDE_TERMINATE = 0x03E1;
constexpr UINT WM_DDE_EXECUTE = 0x03E8;

inline constexpr const char* kEventClass = "DDEMLEvent";

struct DdeInstance {
    DWORD id = 0;
    PFNCALLBACK callback = nullptr;
    DWORD flags = 0;
    Task* task = nullptr;
    HWND eventWindow = nullptr;
    UINT lastError = DMLERR_NO_ERROR;
    std::vector<HSZ> services;      // the names it registered as a server
    std::map<HSZ, int> stringUses;  // string handles it created and keeps

    bool ClientOnly() const { return (flags & APPCMD_CLIENTONLY) != 0; }
};

struct DataObject {
    std::vector<BYTE> bytes;
    UINT format = 0;
    HSZ item = nullptr;
    bool appOwned = false;
};

struct Conversation {
    HCONV handle = nullptr;
    DWORD client = 0;
    DWORD server = 0;
    HSZ service = nullptr;
    HSZ topic = nullptr;
};

enum class RequestKind { Connect, Execute, Disconnect };

struct Request {
    RequestKind kind = RequestKind::Connect;
    DWORD from = 0;
    DWORD to = 0;
    Task* waiter = nullptr;  // the task waiting for the answer; null once it stopped waiting
    bool answered = false;
    LRESULT answer = 0;
    HSZ service = nullptr;             // Connect
    HSZ topic = nullptr;               // Connect
    HCONV conversation = nullptr;      // Execute, Disconnect
    std::shared_ptr<DataObject> data;  // Execute
};

// Instances. Find gives null for an id that names no live instance.
DdeInstance* FindDdeInstance(DWORD id);
// The caller's own instance with that id, or null (and nothing recorded).
DdeInstance* CallerDdeInstance(DWORD id);
std::vector<DdeInstance*> Servers();
DdeInstance* InstanceOfWindow(HWND eventWindow);
// Ends an instance: its conversations (the partners are told), names, strings, requests.
void EndInstance(DWORD id);

// Strings.
std::string StringOf(HSZ hsz);
void DropStringUses(DdeInstance& instance);

// Data handles.
HDDEDATA AddDataHandle(std::shared_ptr<DataObject> data);
std::shared_ptr<DataObject> FindData(HDDEDATA handle);
void RemoveDataHandle(HDDEDATA handle);

// Conversations.
Conversation* FindConversation(HCONV handle);
HCONV AddConversation(Conversation conversation);
std::vector<HCONV> ConversationsOf(DWORD instance);
// Ends a conversation from one side; the other side's callback learns of it.
void EndConversation(HCONV handle, DWORD endingInstance);

// Requests: posted to the partner's event window, answered by it.
std::shared_ptr<Request> PostRequest(Request request, UINT message);
std::shared_ptr<Request> TakeRequest(LPARAM id);
void Answer(Request& request, LRESULT answer);
void DropRequestsTo(DWORD instance);
// Waits, without holding the turn, until the request is answered or the time is up. True
// when it was answered.
bool AwaitAnswer(Request& request, DWORD milliseconds);

// The side of a request that the partner's event window serves.
void ServeConnect(HWND eventWindow, Request& request);
void ServeExecute(HWND eventWindow, Request& request);
void ServeDisconnect(HWND eventWindow, Request& request);

// The event window's procedure: the server's (or client's) side of each request.
LRESULT EventWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat::dde
