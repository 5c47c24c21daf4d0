// Tells the kernel that a program asked for a file service. A loop that looks for messages
// between file operations is doing work, not waiting: the kernel counts these calls so that
// it does not put such a task to sleep.
#pragma once

namespace dos {

using ServiceHook = void (*)();
void SetServiceHook(ServiceHook hook);
void NoteServiceCall();

}  // namespace dos
