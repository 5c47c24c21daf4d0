#include "dos/task_context.h"

#include "dos/dos_path.h"

namespace dos {
namespace {

// Threads that are no task (the display, tests, the session's own start-up) share this one.
TaskContext g_defaultContext;
thread_local TaskContext* t_context = nullptr;

}  // namespace

TaskContext& CurrentTaskContext()
{
    return t_context ? *t_context : g_defaultContext;
}

void SetThreadTaskContext(TaskContext* context)
{
    t_context = context;
}

bool SetContextDirectory(TaskContext& context, const std::string& fullDosPath)
{
    const Machine* machine = CurrentMachine();
    if (!machine)
        return false;
    const auto path = ParseDosPath(*machine, context, fullDosPath);
    if (!path)
        return false;
    std::string directory;
    for (const auto& component : path->components)
        directory += "\\" + component;
    context.currentDrive = path->drive + 1;
    context.currentDirectory[static_cast<std::size_t>(path->drive)] = std::move(directory);
    return true;
}

}  // namespace dos
