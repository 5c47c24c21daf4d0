// What the rest of the platform asks of the window functions beyond the Windows API.
#pragma once

#include "windows.h"

namespace plat {

struct Task;

// How a task ended: its WinMain returned, or it crashed and none of its code may run again.
enum class TaskEnding { Returned, Crashed };
// Destroys every window of a task that ends.
void DestroyTaskWindows(Task* task, TaskEnding ending);

}  // namespace plat
