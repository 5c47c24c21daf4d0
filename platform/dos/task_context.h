// The DOS state that belongs to one task: its current drive and a current directory per drive.
#pragma once

#include <array>
#include <string>

namespace dos {

struct TaskContext {
    int currentDrive = 3;  // 1 = A:, 3 = C:
    // Per drive, the current directory without the drive and without a trailing backslash:
    // "" for the root, "\\VARNOCK" for C:\VARNOCK.
    std::array<std::string, 26> currentDirectory{};
};

// The context of the calling thread. Each task runs on its own thread and installs its own
// context there; other threads share one default context.
TaskContext& CurrentTaskContext();
void SetThreadTaskContext(TaskContext* context);

// Sets a context's current drive and directory from a full DOS path ("C:\\VARNOCK").
// False when the path is not on a mapped drive.
bool SetContextDirectory(TaskContext& context, const std::string& fullDosPath);

}  // namespace dos
