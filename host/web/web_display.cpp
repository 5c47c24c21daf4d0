#include "web_display.h"

#include "session/session.h"
#include "session/web_display.h"
#include "web_screen_channel.h"
#include "web_server.h"
#include "web_token.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <thread>

namespace session {

namespace {
// Ctrl-C and SIGTERM end the session through a pipe: a signal handler may do little more
// than write a byte, and a thread of our own turns it into an orderly stop.
int g_stopPipe[2] = {-1, -1};

volatile std::sig_atomic_t g_stopSignals = 0;

// A second Ctrl-C ends the process at once, should the orderly stop hang (a program that
// never waits again keeps the session busy).
void OnStopSignal(int)
{
    if (g_stopSignals != 0)
        ::_exit(130);
    g_stopSignals = 1;
    char byte = 1;
    [[maybe_unused]] auto written = ::write(g_stopPipe[1], &byte, 1);
}

bool InstallStopSignals()
{
    if (::pipe(g_stopPipe) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A browser that goes away in the middle of an answer must not end the session.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

// Time for the answers to the page's waiting requests, which tell it that the session ended,
// to leave before the server closes.
constexpr auto kFarewell = std::chrono::milliseconds(300);
// The orderly stop takes the session lock, which a program at work holds for as long as it
// works: a stop that has not ended the process by then ends it at once.
constexpr auto kStopLimit = std::chrono::milliseconds(900);
}  // namespace

int RunWebDisplay(plat::SessionLock& lock, const std::filesystem::path& machine,
                  const WebDisplayOptions& options)
{
    // It outlives this function: the thread that waits for a stop signal is never joined.
    static ScreenChannel screens;
    web::Watch(screens);
    const auto token = KeptWebToken(machine, options.newToken);
    if (!token) {
        std::cerr << "win: " << outcome::Describe(token.error()) << "\n";
        return 1;
    }
    if (!token->kept)
        std::cerr << "win: " << outcome::Describe(token->kept.error()) << "\n";
    WebServer server(screens, token->value);
    if (!server.Start(options.port)) {
        std::cerr << "win: cannot listen on 127.0.0.1"
                  << (options.port ? ":" + std::to_string(options.port) : std::string()) << ": "
                  << std::strerror(errno) << "\n";
        return 1;
    }
    if (!InstallStopSignals()) {
        std::cerr << "win: cannot set up the stop signals\n";
        return 1;
    }
    std::thread([] {
        char byte;
        while (::read(g_stopPipe[0], &byte, 1) < 0 && errno == EINTR) {
        }
        std::thread([] {
            std::this_thread::sleep_for(kStopLimit);
            static constexpr char kBusy[] =
                "win: a program was still at work; the session was ended at once\n";
            [[maybe_unused]] auto written = ::write(STDERR_FILENO, kBusy, sizeof kBusy - 1);
            ::_exit(130);
        }).detach();
        std::lock_guard guard(SessionMutex());
        web::Stop();
    }).detach();

    std::cout << "The desktop is served at " << server.Address() << "\n"
              << "Open it in a web browser on this machine. The machine is "
              << std::filesystem::absolute(machine).string() << "; Ctrl-C ends the session."
              << std::endl;

    bool stopRequested = web::Run(lock);
    std::cout << (stopRequested ? "The session was stopped."
                                : "The session ended: every program has exited.")
              << std::endl;
    lock.unlock();
    std::this_thread::sleep_for(kFarewell);
    server.Stop();
    lock.lock();
    web::StopWatching();
    return 0;
}

}  // namespace session
