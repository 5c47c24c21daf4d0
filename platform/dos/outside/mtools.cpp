/*
 * Runs mtools commands against one disk image and collects their output. WriteConfig has to come
 * before Run, because it writes the file that maps drive z: to the image and that Run names in
 * MTOOLSRC. Run starts the program with its output on two pipes, which ReadBoth empties until both
 * end, and Said turns the error text into one line for messages.
 */
#include "dos/outside/mtools.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <fstream>

extern char** environ;

namespace dos::outside {
namespace {

// Numbers the configuration files, so that two objects in the same folder, such as the image and
// its staged copy, do not overwrite each other's.
std::atomic<int> g_configs{0};

// Reads both pipes as data comes: reading one to its end first could block for ever, with the
// child waiting on the other, full pipe.
void ReadBoth(int outFd, int errFd, std::string& out, std::string& err)
{
    std::array<pollfd, 2> fds{pollfd{outFd, POLLIN, 0}, pollfd{errFd, POLLIN, 0}};
    std::array<char, 65536> buffer{};
    int open = 2;
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t got = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (got > 0) {
                (i == 0 ? out : err).append(buffer.data(), static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // poll skips negative descriptors, so a finished pipe is no longer watched. The
                // descriptor itself is closed by Run.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

// Line ends become single spaces and trailing ones go: "a", a blank line and "b" give "a b".
std::string MtoolsResult::Said() const
{
    std::string said;
    for (char c : err) {
        if (c == '\n' || c == '\r') {
            if (!said.empty() && said.back() != ' ')
                said += ' ';
        } else {
            said += c;
        }
    }
    while (!said.empty() && said.back() == ' ')
        said.pop_back();
    return said.empty() && !ran ? "mtools could not be started (is GNU mtools installed?)" : said;
}

MtoolsImage::MtoolsImage(std::filesystem::path image, int partition,
                         const std::filesystem::path& configFolder)
    : m_image(std::move(image)),
      m_partition(partition),
      m_config(configFolder / ("mtoolsrc-" + std::to_string(++g_configs)))
{
}

outcome::Result<> MtoolsImage::WriteConfig() const
{
    // mtools reads the file name between double quotes, with no way to escape one.
    const std::string name = m_image.string();
    if (name.find_first_of("\"\n\r") != std::string::npos)
        return outcome::Fail(
            outcome::Code::BadInput,
            "the name " + name + " holds a double quote or a line end, which mtools cannot take",
            m_image);
    std::ofstream config(m_config, std::ios::trunc);
    config << "drive z: file=\"" << name << "\"";
    // Partition 0 stands for the whole image and adds nothing; partition 1 of /d/c.img gives:
    // drive z: file="/d/c.img" partition=1.
    if (m_partition > 0)
        config << " partition=" << m_partition;
    config << "\n";
    // Closed before the test, so that an error while flushing is noticed too.
    config.close();
    if (!config)
        return outcome::Fail(outcome::Code::HostIo, "cannot write " + m_config.string(), m_config);
    return {};
}

MtoolsResult MtoolsImage::Run(const std::vector<std::string>& command) const
{
    MtoolsResult result;
    int outPipe[2], errPipe[2];
    // Close-on-exec is set as the pipe is made, because ImageDrive::Unpack runs two commands at
    // once: a write end inherited by the other child would hold back the end of this output. The
    // copies on 1 and 2 do not keep the flag.
    if (::pipe2(outPipe, O_CLOEXEC) != 0)
        return result;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

    // The environment as it is, with MTOOLSRC naming this image's configuration; mtools never
    // asks a question (its input is empty) and takes the image as it finds it.
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry(*variable);
        // Inherited mtools settings are dropped, so that the user's own cannot change how the
        // image is read.
        if (!entry.starts_with("MTOOLSRC=") && !entry.starts_with("MTOOLS_"))
            environment.emplace_back(entry);
    }
    environment.push_back("MTOOLSRC=" + m_config.string());
    // The pointers refer to the strings in environment, which must not grow or change from here
    // until the spawn; the same holds for args below.
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned =
        ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    // The parent's write ends are closed before reading, or ReadBoth would never see the end of
    // either pipe.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned == 0)
        ReadBoth(outPipe[0], errPipe[0], result.out, result.err);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    if (spawned != 0)
        return result;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal counts as not run, with status -1.
    result.ran = WIFEXITED(status);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The drive letter must match the one WriteConfig defines: DOS/EDIT.COM becomes z:/DOS/EDIT.COM.
std::string ImagePath(const std::string& relative)
{
    return "z:/" + relative;
}

}  // namespace dos::outside
