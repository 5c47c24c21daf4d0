/*
 * Keeps one replaceable callback in an atomic pointer; while none is set, nothing happens.
 */
#include "dos/service_hook.h"

#include <atomic>

namespace dos {

namespace {
std::atomic<ServiceHook> g_hook{nullptr};
}

void SetServiceHook(ServiceHook hook)
{
    g_hook = hook;
}

void NoteServiceCall()
{
    if (ServiceHook hook = g_hook.load())
        hook();
}

}  // namespace dos
