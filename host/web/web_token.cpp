/*
 * Obtains the secret token of the web display, keeps it on disk and compares tokens. KeptWebToken
 * first tries the kept file through ReadKeptToken, unless a renewal is asked; otherwise it draws a
 * token with NewWebToken and passes it to KeepToken, which replaces the file. Failing to draw a
 * token ends the call with an error, while failing to keep one only travels beside the token in
 * the result. SameToken works on two strings alone and touches no file.
 */
#include "web_token.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

namespace session {
namespace {
constexpr char kTokenFile[] = "web-token";
constexpr std::size_t kTokenLength = 32;

bool IsToken(const std::string& text)
{
    return text.size() == kTokenLength &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The kept token, if the file is one that only its owner, this user, could have written and
// can read; none otherwise.
std::optional<std::string> ReadKeptToken(const std::filesystem::path& file)
{
    // O_NOFOLLOW refuses a symbolic link in the file's place, and O_NONBLOCK keeps the open from
    // hanging on a FIFO. The checks below use the descriptor, not the path, so the file examined
    // is the file read.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    // One byte more than a token and its newline, so that a longer file shows: 34 bytes read leave
    // at least 33 after the newline is dropped, and IsToken refuses them.
    std::string text(kTokenLength + 2, '\0');
    // Stays -1 when a check fails, so a refused file and a failed read leave by the same return.
    ssize_t got = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        (info.st_mode & 077) == 0)
        got = ::read(fd, text.data(), text.size());
    ::close(fd);
    if (got < 0)
        return std::nullopt;
    text.resize(static_cast<std::size_t>(got));
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (!IsToken(text))
        return std::nullopt;
    return text;
}

// Writes the token whole under another name, readable by the owner only, then gives it the
// file's name: a session that dies meanwhile leaves the previous token or the new one.
outcome::Result<> KeepToken(const std::filesystem::path& file, const std::string& token)
{
    auto refused = [&](int error) {
        return outcome::Fail(outcome::Code::HostIo, std::strerror(error), file);
    };
    const std::filesystem::path holding = file.string() + ".new";
    ::unlink(holding.c_str());
    // O_EXCL insists on a new file: the unlink above clears what a dead session left, and anything
    // that takes the name since then makes the open fail.
    int fd = ::open(holding.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return refused(errno);
    const std::string line = token + "\n";
    // The mode is set again because the umask may have taken bits from the 0600 given to open. The
    // fsync comes before the rename, so that the file's name is not given to data still unwritten.
    bool written = ::fchmod(fd, 0600) == 0 &&
                   ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                   ::fsync(fd) == 0;
    int why = written ? 0 : errno;
    // close stands left of the && so that the descriptor is released even when writing failed.
    written = ::close(fd) == 0 && written;
    if (written && ::rename(holding.c_str(), file.c_str()) != 0) {
        why = errno;
        written = false;
    }
    if (written)
        return {};
    ::unlink(holding.c_str());
    return refused(why);
}
}  // namespace

outcome::Result<std::string> NewWebToken()
{
    std::array<std::uint8_t, 16> bytes{};
    std::ifstream random("/dev/urandom", std::ios::binary);
    if (!random.read(reinterpret_cast<char*>(bytes.data()), bytes.size()))
        return outcome::Fail(outcome::Code::HostIo,
                             "cannot read /dev/urandom for the web display's token",
                             "/dev/urandom");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (std::uint8_t byte : bytes) {
        // High half first: byte 0xA3 becomes "a3", and 16 bytes give the 32 digits that IsToken
        // demands.
        token += kHex[byte >> 4];
        token += kHex[byte & 0x0F];
    }
    return token;
}

outcome::Result<WebToken> KeptWebToken(const std::filesystem::path& machine, bool renew)
{
    const std::filesystem::path file = machine / kTokenFile;
    if (!renew)
        if (auto kept = ReadKeptToken(file))
            return WebToken{std::move(*kept), {}};
    auto token = NewWebToken();
    if (!token)
        return std::unexpected(token.error());
    WebToken made{std::move(*token), {}};
    made.kept = KeepToken(file, made.value);
    if (!made.kept)
        made.kept.error().message = "the web display's token could not be kept in " +
                                    file.string() + " (" + made.kept.error().message +
                                    "): the address changes with every session";
    return made;
}

bool SameToken(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of every position; a bit once set stays set, so one unequal
    // character is enough for false.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace session
