// win: boots a session on a machine, starts the shell and a program, and shows it on a display.
#include "options.h"
#include "session/session.h"
#include "web_display.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

namespace fs = std::filesystem;

namespace {

fs::path ExecutableFolder()
{
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : self.parent_path();
}

fs::path DefaultMachineFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return fs::path(data) / "varnock" / "machine";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "varnock" / "machine";
    return fs::current_path() / "varnock-machine";
}

[[noreturn]] void Finish(int code)
{
    // What the session wrote to an outside disk image reaches it before the session ends.
    session::SynchronizeOutsideDrives();
    std::cout.flush();
    std::cerr.flush();
    session::EndSession();
    std::_Exit(code);
}

// Starts the shell and the program the command line names, as WIN.COM does.
bool StartPrograms(const session::Options& options)
{
    if (!options.noShell)
        session::StartShell();
    if (options.program.empty())
        return true;
    unsigned result = session::StartProgram(options.program);
    if (result <= 32) {
        std::cerr << "win: cannot run " << options.program << " (error " << result << ")\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto parsed = session::ParseOptions({argv + 1, argv + argc});
    if (!parsed) {
        std::cerr << "win: " << outcome::Describe(parsed.error()) << "\n" << session::UsageText();
        return 2;
    }
    const session::Options& options = *parsed;
    if (options.help) {
        std::cout << session::UsageText();
        return 0;
    }
    session::DisplayKind display = options.display.value_or(
        options.script ? session::DisplayKind::Headless : session::DisplayKind::Web);
    if (display == session::DisplayKind::Headless && !options.script) {
        std::cerr << "win: the headless display needs --script FILE (or - for standard input)\n";
        return 2;
    }
    if (display == session::DisplayKind::Headless && (options.port || options.newToken)) {
        std::cerr << "win: --port and --new-token are for the web display\n";
        return 2;
    }

    fs::path machine = options.machine ? fs::path(*options.machine) : DefaultMachineFolder();
    std::error_code exists;
    if (!fs::exists(machine, exists)) {
        fs::create_directories(machine.parent_path(), exists);
        auto made = session::MakeMachine(ExecutableFolder() / ".." / "image", machine);
        if (!made) {
            std::cerr << "win: cannot make a machine in " << machine << ": "
                      << outcome::Describe(made.error()) << "\n";
            return 1;
        }
    }
    session::OutsideChoices outside{options.drives, options.windows};
    for (const auto& text : options.drives) {
        if (auto choice = session::CheckDriveChoice(text); !choice) {
            std::cerr << "win: " << outcome::Describe(choice.error()) << "\n";
            return 2;
        }
    }
    if (auto booted = session::BootSession(fs::absolute(machine), outside); !booted) {
        std::cerr << "win: " << outcome::Describe(booted.error()) << "\n";
        session::EndSession();
        return 1;
    }
    for (const auto& line : session::DescribeOutsideDrives())
        std::cerr << "win: " << line << "\n";
    // A crash point (WIN_FAIL crash:N) ends the session as a dead machine would; only what is
    // outside the machine is put right: the transcript so far, the host's temporary folder.
    session::SetCrashHook([] {
        std::cout.flush();
        session::EndSession();
    });

    plat::SessionLock lock(session::SessionMutex());
    if (display == session::DisplayKind::Web) {
        if (!StartPrograms(options))
            Finish(1);
        Finish(session::RunWebDisplay(lock, fs::absolute(machine),
                                      {options.port.value_or(0), options.newToken}));
    }

    std::ifstream file;
    std::istream* script = &std::cin;
    if (*options.script != "-") {
        std::error_code ignored;
        // A folder opens like a file on Linux and then reads as nothing: an empty script.
        if (std::filesystem::is_directory(*options.script, ignored)) {
            std::cerr << "win: the script " << *options.script << " is a folder\n";
            Finish(2);
        }
        file.open(*options.script);
        if (!file) {
            std::cerr << "win: cannot read the script " << *options.script << "\n";
            Finish(2);
        }
        script = &file;
    }
    session::ShowHeadless(std::cout);
    if (!StartPrograms(options))
        Finish(1);
    Finish(session::RunHeadlessScript(*script, lock, std::cerr));
}
