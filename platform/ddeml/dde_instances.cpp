// DdeInitialize, DdeUninitialize, DdeGetLastError, DdeNameService: the instances of DDEML.
#include "ddeml/dde_state.h"
#include "kernel/session_lock.h"
#include "kernel/task.h"
#include "user/window.h"
#include "user/window_class.h"

#include <algorithm>
#include <list>

namespace plat::dde {

namespace {
// A list, so that the pointers the lookups hand out stay valid while other instances come and go.
std::list<DdeInstance> g_instances;
// Starts at 1, since 0 means "no instance": DdeInitialize takes an id of 0 as the wish for a new
// one.
DWORD g_nextId = 1;

void RegisterEventClass()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterSystemClass(kEventClass, EventWindowProc, nullptr);
}

// An instance lives as long as its event window: a task that ends, even by a crash, takes its
// windows and with them its instances.
bool Alive(const DdeInstance& instance)
{
    return IsWindow(instance.eventWindow) && instance.task;
}
}  // namespace

// An instance whose window has gone counts as not found, though its entry stays in the list until
// EndInstance removes it.
DdeInstance* FindDdeInstance(DWORD id)
{
    for (auto& instance : g_instances)
        if (instance.id == id && id != 0)
            return Alive(instance) ? &instance : nullptr;
    return nullptr;
}

// Another task's id is treated like an unknown one, so a program cannot act through an instance
// that is not its own.
DdeInstance* CallerDdeInstance(DWORD id)
{
    DdeInstance* instance = FindDdeInstance(id);
    return instance && instance->task == CurrentTask() ? instance : nullptr;
}

std::vector<DdeInstance*> Servers()
{
    std::vector<DdeInstance*> servers;
    for (auto& instance : g_instances)
        if (Alive(instance) && !instance.ClientOnly())
            servers.push_back(&instance);
    return servers;
}

// Makes no test for life, unlike FindDdeInstance: WM_DESTROY has to find the instance of a window
// that is just going. ServeConnect and ServeDisconnect add the test themselves.
DdeInstance* InstanceOfWindow(HWND eventWindow)
{
    for (auto& instance : g_instances)
        if (instance.eventWindow == eventWindow)
            return &instance;
    return nullptr;
}

// An unknown id does nothing, which lets the function be reached a second time from the window's
// own WM_DESTROY.
void EndInstance(DWORD id)
{
    auto it = std::find_if(g_instances.begin(), g_instances.end(),
                           [&](const DdeInstance& i) { return i.id == id; });
    if (it == g_instances.end())
        return;
    for (HCONV conversation : ConversationsOf(id))
        EndConversation(conversation, id);
    // Requests that were posted here but not yet taken are answered with 0, so that a partner
    // waiting in AwaitAnswer wakes now and not at its time limit.
    DropRequestsTo(id);
    DropStringUses(*it);
    // Copied out because the erase destroys the instance, while the window is still to be
    // destroyed.
    HWND window = it->eventWindow;
    g_instances.erase(it);
    // The window goes last; its WM_DESTROY finds no instance left to end.
    if (IsWindow(window))
        DestroyWindow(window);
}

}  // namespace plat::dde

using namespace plat;
using namespace plat::dde;

UINT DdeInitialize(DWORD* pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!pidInst)
        return DMLERR_INVALIDPARAMETER;
    if (*pidInst != 0) {
        // A second call with the id that the first one gave changes the instance's flags.
        DdeInstance* instance = CallerDdeInstance(*pidInst);
        if (!instance)
            return DMLERR_INVALIDPARAMETER;
        // Only the flags change; the callback given with the second call is ignored.
        instance->flags = afCmd;
        return DMLERR_NO_ERROR;
    }
    Task* task = CurrentTask();
    if (!task)
        return DMLERR_SYS_ERROR;
    // A client that takes no notifications may go without a callback; a server cannot.
    if (!pfnCallback && !(afCmd & APPCMD_CLIENTONLY))
        return DMLERR_INVALIDPARAMETER;
    RegisterEventClass();
    // The window comes before the instance, because an instance without one would count as dead.
    // Nothing has to be undone if the creation fails.
    HWND window =
        CreateWindow(kEventClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return DMLERR_SYS_ERROR;
    DdeInstance instance;
    instance.id = g_nextId++;
    instance.callback = pfnCallback;
    instance.flags = afCmd;
    instance.task = task;
    instance.eventWindow = window;
    g_instances.push_back(std::move(instance));
    *pidInst = g_instances.back().id;
    return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD idInst)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!CallerDdeInstance(idInst))
        return FALSE;
    EndInstance(idInst);
    return TRUE;
}

UINT DdeGetLastError(DWORD idInst)
{
    PLAT_REQUIRE_SESSION_LOCK();
    DdeInstance* instance = CallerDdeInstance(idInst);
    if (!instance)
        return DMLERR_DLL_NOT_INITIALIZED;
    // Reading the error clears it: a second call in a row gives DMLERR_NO_ERROR.
    UINT error = instance->lastError;
    instance->lastError = DMLERR_NO_ERROR;
    return error;
}

HDDEDATA DdeNameService(DWORD idInst, HSZ hsz1, HSZ, UINT afCmd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    DdeInstance* instance = CallerDdeInstance(idInst);
    if (!instance)
        return nullptr;
    if (instance->ClientOnly()) {
        instance->lastError = DMLERR_DLL_USAGE;
        return nullptr;
    }
    auto& names = instance->services;
    if (afCmd & DNS_REGISTER) {
        // StringOf gives an empty text for a handle that names no atom, so unknown handles are
        // turned down here together with the null one.
        if (!hsz1 || StringOf(hsz1).empty()) {
            instance->lastError = DMLERR_INVALIDPARAMETER;
            return nullptr;
        }
        // A name registered twice is kept once, and one unregistering removes it. The order
        // matters too: ServeConnect offers the first name to a client that asked for no service.
        if (std::find(names.begin(), names.end(), hsz1) == names.end())
            names.push_back(hsz1);
    } else if (afCmd & DNS_UNREGISTER) {
        // The null name unregisters them all.
        if (hsz1)
            std::erase(names, hsz1);
        else
            names.clear();
    }
    // Means success and is no data handle, since those start at 0x100. A call with neither flag
    // also ends here and changes nothing.
    return reinterpret_cast<HDDEDATA>(1);
}
