// The one way the platform, the host and the tools report a failure: a function that can fail
// returns outcome::Result<T> (std::expected of T or of the error record), and the caller tests
// it, passes it on, or tells the user.
//
//   outcome::Result<Machine> Open(const std::filesystem::path& dir);
//   if (!machine)
//       return outcome::Fail(outcome::Code::BadInput, "no machine.ini in " + dir.string(), dir);
//   std::cerr << "win: " << outcome::Describe(machine.error()) << "\n";
//
// The message is the text the user reads, whole: it names the file where a reader needs it, as
// the user has always seen it. The path and the line say what the error concerns, for callers
// that act on it; a tool that prints a location before the message, as a compiler does, keeps
// it out of the message and puts it there from these.
//
// Exceptions are left for what cannot go on (memory exhausted, a program of the machine that
// throws out of its own code); the Windows API keeps Windows' own conventions (return values
// and GetLastError codes).
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace outcome {

// What kind of failure, for a caller that answers differently to each (an HTTP status, an exit
// code); the message says the rest.
enum class Code {
    BadInput,        // what the user, a script or a file gave is malformed or out of range
    NotFound,        // a file, folder, window or control that is needed is not there
    Exists,          // something to be made is there already
    HostIo,          // the host's file system refused or failed
    Busy,            // another program holds it
    ToolFailed,      // an outside tool (mtools) failed
    ProgramCrashed,  // a program of the machine let an exception out or made a fault
};

struct Error {
    Code code = Code::BadInput;
    std::string message;
    std::filesystem::path path;  // the file or folder it concerns, or empty
    int line = 0;                // the line of `path` it concerns, or 0
};

template <class T = void>
using Result = std::expected<T, Error>;

// A failure, to return from a function that returns any Result.
inline std::unexpected<Error> Fail(Code code, std::string message, std::filesystem::path path = {},
                                   int line = 0)
{
    return std::unexpected<Error>(Error{code, std::move(message), std::move(path), line});
}

inline std::string_view CodeName(Code code)
{
    switch (code) {
        case Code::BadInput:
            return "bad input";
        case Code::NotFound:
            return "not found";
        case Code::Exists:
            return "exists already";
        case Code::HostIo:
            return "host file system error";
        case Code::Busy:
            return "busy";
        case Code::ToolFailed:
            return "tool failed";
        case Code::ProgramCrashed:
            return "program crashed";
    }
    return "error";
}

// The error as one line of text for the user: the message, or, when it has none, what kind of
// failure it is and the path it concerns.
inline std::string Describe(const Error& error)
{
    if (!error.message.empty())
        return error.message;
    std::string line(CodeName(error.code));
    if (!error.path.empty())
        line += ": " + error.path.string();
    return line;
}

}  // namespace outcome
