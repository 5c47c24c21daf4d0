// Hardware faults in a task's code.
//
// On Windows 3.1 a general protection fault in one program ended that program and left the
// others running. Here a fault on a task's thread (a bad pointer, a bus error, an illegal
// instruction, an arithmetic fault) jumps back out of the task's code to the call that the
// platform made into it, and the task ends as crashed. A fault anywhere else (the display's
// thread, the session starting) is left to the handler that was there before.
//
// The jump leaves the program's frames (and any of the platform's in between) without
// unwinding them, as Windows left a faulting task's stack: what they held is lost, which is why
// the caller ends the task and calls none of its code again.
#pragma once

#include <functional>

namespace plat {

struct GuardedCall {
    int result = 0;               // what the call returned, when it returned
    const char* fault = nullptr;  // "segmentation fault", ... when a fault ended it
};

// Runs `call` on the calling thread with faults caught. C++ exceptions pass through.
GuardedCall CallCatchingFaults(const std::function<int()>& call);

}  // namespace plat
