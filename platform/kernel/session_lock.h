// The session lock: one mutex for the whole session. The running task holds it (see
// scheduler.h), and so does a display's thread while it looks at the session or hands it a
// person's input. Everything the platform keeps for windows, classes, menus, tasks,
// conversations and paintings is reached only with it held.
//
// The test build (VARNOCK_CHECKED_BUILD) records which thread holds the lock, and every entry
// point of the platform starts with PLAT_REQUIRE_SESSION_LOCK(): a caller without the lock
// ends the process with a message that names the function. Without the checks the lock is a
// plain std::mutex and the macro is nothing.
//
// A function that is an entry point but needs no lock says why in a comment that starts
// "Without the session lock:" as the first line of its body (tools/check_session_lock.py looks
// for one or the other).
#pragma once

#include "session/session_lock.h"

#include <condition_variable>

namespace plat {

#ifdef VARNOCK_CHECKED_BUILD
using SessionCondition = std::condition_variable_any;

// Whether the calling thread holds the session lock.
bool SessionLockHeld();
// Ends the process: `function` was called without the session lock.
[[noreturn]] void SessionLockMissing(const char* function);

#define PLAT_REQUIRE_SESSION_LOCK() \
    (::plat::SessionLockHeld() ? (void)0 : ::plat::SessionLockMissing(__func__))
#else
using SessionCondition = std::condition_variable;

#define PLAT_REQUIRE_SESSION_LOCK() ((void)0)
#endif

}  // namespace plat
