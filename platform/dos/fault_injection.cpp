/*
 * Keeps a process-wide list of armed failures and slow-downs, each tied to an operation and a path
 * in comparable form. Entries arrive directly or through the text parser, and ShouldFail matches
 * file operations against them, dropping a failure once it has fired. The crash point is separate:
 * ArmCrash sets a target, and CountDiskOperation counts towards it and ends the process there. One
 * mutex guards the list, while the crash counters, the hook and the write gate are atomics read
 * without it.
 */
#include "dos/fault_injection.h"

#include "dos/host_path.h"
#include "upper_case.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace dos {
namespace {

struct InjectedFailure {
    FileOperation operation;
    std::string path;  // full DOS form, upper case
    // Counts from 1 and is compared with seen, which rises on matching calls; slow entries hold 0
    // here and never use it.
    int nth;
    int seen = 0;
    bool slow = false;  // not a failure: every such operation takes kSlowOperation
};

// How long an operation on a slow path takes, as on a disk that has to spin up.
constexpr auto kSlowOperation = std::chrono::seconds(1);

std::mutex g_mutex;
std::vector<InjectedFailure> g_failures;

// crash:N: the operation at which the session ends (0 when unarmed), and how many have been
// counted since it was armed.
std::atomic<int> g_crashAt{0};
std::atomic<int> g_diskOperations{0};
std::atomic<CrashHook> g_crashHook{nullptr};
std::atomic<WriteGate> g_writeGate{nullptr};

// Paths compare by their full form; one that cannot be resolved (no machine yet, say)
// compares as written.
std::string Comparable(const std::string& dosPath)
{
    if (auto full = FullDosPath(dosPath))
        return *full;
    return text::UpperAscii(dosPath);
}

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // The second search cannot fail, because a non-blank character was found above. The result is
    // a view into the caller's text, so it must not outlive it.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

struct OperationName {
    std::string_view name;
    FileOperation operation;
};
constexpr OperationName kOperationNames[] = {
    {"open-read", FileOperation::OpenRead}, {"open-write", FileOperation::OpenWrite},
    {"write", FileOperation::Write},        {"rename", FileOperation::Rename},
    {"remove", FileOperation::Remove},      {"mkdir", FileOperation::MakeDirectory},
    {"copy", FileOperation::Copy},          {"commit", FileOperation::Commit},
};

std::string_view NameOf(FileOperation operation)
{
    for (const auto& entry : kOperationNames)
        if (entry.operation == operation)
            return entry.name;
    return "?";
}

bool IsCount(std::string_view text)
{
    // Six digits at most keep std::stoi from overflowing at the callers. Zero passes here, so they
    // test for a value below 1 themselves.
    return !text.empty() && text.size() <= 6 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::unexpected<outcome::Error> Malformed(std::string reason)
{
    return outcome::Fail(outcome::Code::BadInput, std::move(reason));
}

}  // namespace

void InjectFailure(FileOperation operation, const std::string& dosPath, int nth)
{
    // The path is resolved before the lock is taken, so g_mutex is not held during the lookup.
    auto path = Comparable(dosPath);
    std::lock_guard lock(g_mutex);
    // A count below 1 would never fire, since seen is already 1 at its first comparison.
    g_failures.push_back({operation, std::move(path), std::max(nth, 1)});
}

void InjectSlowness(FileOperation operation, const std::string& dosPath)
{
    auto path = Comparable(dosPath);
    std::lock_guard lock(g_mutex);
    g_failures.push_back({operation, std::move(path), 0, 0, true});
}

void ClearInjectedFailures()
{
    std::lock_guard lock(g_mutex);
    g_failures.clear();
    // Disarms the crash point too; the crash hook and the write gate stay set.
    g_crashAt = 0;
}

outcome::Result<> InjectFailuresFromText(const std::string& text)
{
    struct Parsed {
        FileOperation operation;
        std::string path;
        int nth;
        bool slow;
    };
    // Items are collected here first and armed only after the whole text has parsed, so an error
    // in a late item leaves the earlier ones unarmed.
    std::vector<Parsed> parsed;
    int crashAt = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto semicolon = rest.find(';');
        const auto item = Trim(rest.substr(0, semicolon));
        rest =
            semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
        if (item.empty())
            continue;
        // The first colon ends the operation name; later ones belong to the path, as in
        // rename:C:\CONFIG.SYS.
        const auto colon = item.find(':');
        if (colon == std::string_view::npos)
            return Malformed("expected OPERATION:PATH, got \"" + std::string(item) + "\"");
        auto name = Trim(item.substr(0, colon));
        const bool slow = name.starts_with("slow-");
        if (slow)
            name.remove_prefix(5);
        if (name == "crash") {
            const auto count = Trim(item.substr(colon + 1));
            if (!IsCount(count) || std::stoi(std::string(count)) < 1)
                return Malformed("bad count in \"" + std::string(item) + "\"");
            // With several crash items in one text, the last one wins.
            crashAt = std::stoi(std::string(count));
            continue;
        }
        const auto known =
            std::find_if(std::begin(kOperationNames), std::end(kOperationNames),
                         [&](const OperationName& entry) { return entry.name == name; });
        if (known == std::end(kOperationNames))
            return Malformed("unknown operation \"" + std::string(name) + "\"");
        auto path = Trim(item.substr(colon + 1));
        int nth = 1;
        // Only the last '@' introduces a count: C:\A@B@2 gives the path C:\A@B and nth 2. A path
        // that itself contains '@' therefore needs an explicit count.
        if (const auto at = path.rfind('@'); at != std::string_view::npos) {
            const auto count = path.substr(at + 1);
            if (!IsCount(count))
                return Malformed("bad count in \"" + std::string(item) + "\"");
            nth = std::stoi(std::string(count));
            if (nth < 1)
                return Malformed("bad count in \"" + std::string(item) + "\"");
            path = path.substr(0, at);
        }
        if (path.empty())
            return Malformed("no path in \"" + std::string(item) + "\"");
        parsed.push_back({known->operation, std::string(path), nth, slow});
    }
    for (const auto& failure : parsed) {
        if (failure.slow)
            InjectSlowness(failure.operation, failure.path);
        else
            InjectFailure(failure.operation, failure.path, failure.nth);
    }
    if (crashAt > 0)
        ArmCrash(crashAt);
    return {};
}

void SetWriteGate(WriteGate gate)
{
    g_writeGate.store(gate);
}

bool ShouldFail(FileOperation operation, const std::string& dosPath)
{
    // The gate is asked first and outside the lock; when it refuses, no armed failure is counted
    // or consumed.
    if (WriteGate gate = g_writeGate.load(); gate && gate(operation, dosPath))
        return true;
    {
        std::lock_guard lock(g_mutex);
        // With nothing armed, the common case, the path need not be resolved at all.
        if (g_failures.empty())
            return false;
    }
    const auto path = Comparable(dosPath);
    std::unique_lock lock(g_mutex);
    for (auto it = g_failures.begin(); it != g_failures.end(); ++it) {
        if (it->operation != operation || it->path != path)
            continue;
        if (it->slow) {
            // Released before sleeping so that other threads' file operations are not held up as
            // well. The entry stays armed, and the iterator is not used again.
            lock.unlock();
            std::this_thread::sleep_for(kSlowOperation);
            return false;
        }
        // The call that fires returns at once, so later entries for the same path do not count it:
        // with nth 1 and then nth 2 armed, calls 1 and 3 fail.
        if (++it->seen == it->nth) {
            g_failures.erase(it);
            return true;
        }
    }
    return false;
}

void ArmCrash(int nth)
{
    // The count is reset before the target is published, so an operation on another thread cannot
    // measure an old count against the new target.
    g_diskOperations = 0;
    g_crashAt = std::max(nth, 1);
}

void SetCrashHook(CrashHook hook)
{
    g_crashHook = hook;
}

void CountDiskOperation(FileOperation operation, const std::string& dosPath)
{
    const int crashAt = g_crashAt.load();
    // Nothing is counted while unarmed. The atomic increment gives each call its own number, so
    // just one call reaches the target even when threads compete.
    if (crashAt == 0 || ++g_diskOperations != crashAt)
        return;
    const std::string note = "win: crash at disk operation " + std::to_string(crashAt) + ": " +
                             std::string(NameOf(operation)) + " " + Comparable(dosPath) + "\n";
    // Written straight to the descriptor, because _exit flushes no stdio buffers.
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, note.data(), note.size());
    if (CrashHook hook = g_crashHook.load())
        hook();
    ::_exit(kCrashExitCode);
}

}  // namespace dos

namespace dos {

outcome::Result<> InjectFailuresFromEnvironment()
{
    const char* text = std::getenv("WIN_FAIL");
    if (!text)
        return {};
    auto armed = InjectFailuresFromText(text);
    if (!armed)
        armed.error().message = "WIN_FAIL: " + armed.error().message;
    return armed;
}

}  // namespace dos
