#include "kernel/fault_guard.h"

#include <setjmp.h>
#include <signal.h>

#include <array>
#include <memory>
#include <mutex>

namespace plat {

namespace {
constexpr std::array<int, 4> kFaultSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
std::array<struct sigaction, kFaultSignals.size()> g_previous{};

thread_local sigjmp_buf* t_jump = nullptr;
thread_local volatile sig_atomic_t t_signal = 0;

const char* FaultName(int signal)
{
    switch (signal) {
        case SIGSEGV:
            return "segmentation fault";
        case SIGBUS:
            return "bus error";
        case SIGILL:
            return "illegal instruction";
        case SIGFPE:
            return "arithmetic fault";
        default:
            return "fault";
    }
}

// The handler runs on an alternate stack, so that a task whose stack overflowed can be caught.
class AlternateStack {
public:
    AlternateStack() : m_memory(std::make_unique<char[]>(kSize))
    {
        stack_t stack{};
        stack.ss_sp = m_memory.get();
        stack.ss_size = kSize;
        sigaltstack(&stack, nullptr);
    }
    ~AlternateStack()
    {
        stack_t stack{};
        stack.ss_flags = SS_DISABLE;
        sigaltstack(&stack, nullptr);
    }
    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

private:
    static constexpr std::size_t kSize = 64 * 1024;
    std::unique_ptr<char[]> m_memory;
};

void PassOn(int signal, siginfo_t* info, void* context)
{
    for (std::size_t i = 0; i < kFaultSignals.size(); ++i) {
        if (kFaultSignals[i] != signal)
            continue;
        const struct sigaction& previous = g_previous[i];
        if (previous.sa_flags & SA_SIGINFO) {
            previous.sa_sigaction(signal, info, context);
            return;
        }
        if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
            return;
        }
    }
    // Returning from the handler repeats the faulting instruction, which now meets the default
    // action and ends the process as it would have without this handler.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
}

void OnFault(int signal, siginfo_t* info, void* context)
{
    if (sigjmp_buf* jump = t_jump) {
        t_jump = nullptr;
        t_signal = signal;
        siglongjmp(*jump, 1);
    }
    PassOn(signal, info, context);
}

void InstallHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = OnFault;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kFaultSignals.size(); ++i)
            sigaction(kFaultSignals[i], &action, &g_previous[i]);
    });
}

// Kept apart from CallCatchingFaults so that nothing of this frame changes between sigsetjmp
// and the jump back. A guarded call inside another one hands the outer jump back when it ends.
int CallWithJump(const std::function<int()>& call, int* signal)
{
    sigjmp_buf* const outer = t_jump;
    sigjmp_buf jump;
    if (sigsetjmp(jump, 1) != 0) {
        t_jump = outer;
        *signal = t_signal;
        return 0;
    }
    t_jump = &jump;
    struct RestoreJump {
        sigjmp_buf* outer;
        ~RestoreJump() { t_jump = outer; }  // also when the call throws
    } restore{outer};
    return call();
}
}  // namespace

GuardedCall CallCatchingFaults(const std::function<int()>& call)
{
    InstallHandler();
    thread_local AlternateStack alternateStack;
    int signal = 0;
    GuardedCall outcome;
    outcome.result = CallWithJump(call, &signal);
    if (signal != 0)
        outcome.fault = FaultName(signal);
    return outcome;
}

}  // namespace plat
