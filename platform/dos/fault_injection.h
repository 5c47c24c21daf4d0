// A test seam: make a chosen file operation fail, by operation and DOS path, or end the
// session at a chosen operation as if the machine had died there.
//
// Tests arm it directly; a session arms it from the environment variable WIN_FAIL, a list of
// OPERATION:PATH[@N] separated by ';' (N: fail the Nth such operation on that path, 1 when
// omitted), for example WIN_FAIL='rename:C:\CONFIG.SYS;write:C:\VARNOCK\WINDIR.VRB', and
// crash:N, which ends the session at the Nth disk operation (see CountDiskOperation). An
// operation written slow-OPERATION does not fail but takes a second every time, as on a slow
// disk (slow-open-read:C:\VARNOCK\WINDIR.VRB), so that a test can watch work in progress.
#pragma once

#include "outcome.h"

#include <string>

namespace dos {

enum class FileOperation {
    OpenRead,
    OpenWrite,
    Write,
    Rename,
    Remove,
    MakeDirectory,
    Copy,
    Commit
};

void InjectFailure(FileOperation operation, const std::string& dosPath, int nth = 1);
void InjectSlowness(FileOperation operation, const std::string& dosPath);
void ClearInjectedFailures();
// Parses the WIN_FAIL form and arms what it lists; nothing is armed when it is malformed.
outcome::Result<> InjectFailuresFromText(const std::string& text);
// True (and the failure consumed) when this operation on this path must fail now. The path is
// compared by its full DOS form, without regard to case.
bool ShouldFail(FileOperation operation, const std::string& dosPath);

// A drive that may not be written just now (an outside disk image that another program holds)
// refuses through this seam, which every operation that ShouldFail is asked about passes first.
// The gate returns true to make the operation fail; it sees reads too, and lets them pass.
using WriteGate = bool (*)(FileOperation operation, const std::string& dosPath);
void SetWriteGate(WriteGate gate);

// The crash point. The platform calls this just before each operation that changes what is on
// a drive: an open for writing (which may create or empty the file), a host write (a stream's
// flush, LZCopy's copy), _commit, a rename, a remove, a mkdir. Reads are not counted: a crash
// there leaves the drives as a crash at the next counted operation would. When crash:N is
// armed, the Nth call since it was armed notes the operation on standard error, runs the
// crash hook and ends the process at once with kCrashExitCode, with no clean-up of files.
void CountDiskOperation(FileOperation operation, const std::string& dosPath);
void ArmCrash(int nth);
// What must happen before the process ends that is no part of the machine (the session sets
// it: the transcript so far reaches its reader, the host's temporary folder goes).
using CrashHook = void (*)();
void SetCrashHook(CrashHook hook);
// The code a shell reports for a process killed with signal 9.
constexpr int kCrashExitCode = 137;

}  // namespace dos

namespace dos {

// Arms the failures that the environment variable WIN_FAIL lists (nothing when it is unset).
outcome::Result<> InjectFailuresFromEnvironment();

}  // namespace dos
