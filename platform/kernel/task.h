// A task: one running instance of a program, with its own thread, message queue and DOS state.
#pragma once

#include "dos/task_context.h"
#include "kernel/session_lock.h"
#include "windows.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace plat {

struct Instance;

// A posted message with the text it carries, for the platform's own input messages whose
// long parameter points at a text that must live until the message has been handled.
struct QueuedMessage {
    MSG msg{};
    std::shared_ptr<std::string> payload;
};

enum class TaskState { Ready, Running, Waiting, Done };

struct Task {
    std::string moduleName;  // "VARNOCK.EXE"
    std::shared_ptr<Instance> instance;
    std::string commandLine;  // what follows the program name
    int showCommand = SW_SHOWNORMAL;
    TaskState state = TaskState::Ready;
    std::deque<QueuedMessage> queue;
    // Work that the session asks to be done on this task's thread (asking a window procedure,
    // which may be program code, for something), done at the task's next look for a message
    // and never seen by the program.
    std::deque<std::function<void()>> sessionRequests;
    std::shared_ptr<std::string> currentPayload;  // keeps the last message's text alive
    bool quitPosted = false;
    int quitCode = 0;
    int emptyPeeks = 0;
    // What the task did that shows (transcript lines, changes on the screen), counted so that
    // PeekMessage can tell a loop that works between its looks from one that only looks.
    unsigned long activity = 0;
    unsigned long activityAtLastPeek = 0;
    // Reads of the clock (GetTickCount) by the program: a loop that reads it between its looks
    // is waiting for a time, not for a message.
    unsigned long clockReads = 0;
    unsigned long clockReadsAtLastPeek = 0;
    // The task's processor time when PeekMessage last returned to the program, in nanoseconds.
    long long cpuAtLastPeek = 0;
    dos::TaskContext dosContext;
    SessionLock lock;       // the session lock, held while this task runs
    SessionCondition turn;  // where the task waits for the scheduler to hand it the turn
    std::thread thread;
};

// The task whose code runs on this thread, or null on the display's thread.
Task* CurrentTask();
void SetCurrentTask(Task* task);

}  // namespace plat
