/*
 * Keeps the short DOS alias of a host entry in an extended attribute on the entry, or in a table
 * file in its folder for links and where attributes are not supported. FolderAliases serves a
 * whole folder: Stored and Store work entry by entry, and Commit then writes the table at most
 * once. KeepAlias and ForgetAlias handle a single entry and update the table at once. What
 * KeepAlias can write in neither place stays in process memory, by folder, under a mutex of its
 * own.
 */
#include "dos/alias_store.h"

#include "dos/attributes.h"
#include "dos/dos_name.h"
#include "dos/host_sync.h"
#include "dos/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace dos {
namespace {

namespace fs = std::filesystem;

// While set, aliases are read and written as if no entry took attributes. Relaxed loads are
// enough, since the flag guards no other data.
std::atomic<bool> g_alwaysTables{false};

// A record is "ALIAS/HOST NAME": it claims ALIAS while the entry is still called HOST NAME.
std::string RecordText(const std::string& alias, const std::string& hostName)
{
    return alias + "/" + hostName;
}

// The host name must still match, so a record that outlived a rename or was copied to another file
// claims nothing: "FOO~1.TXT/foo bar.txt" gives FOO~1.TXT for "foo bar.txt" and nothing for "foo
// 2.txt". An alias not in canonical form is refused as well.
std::optional<std::string> ParseRecord(std::string_view record, std::string_view hostName)
{
    const auto slash = record.find('/');
    if (slash == std::string_view::npos || record.substr(slash + 1) != hostName)
        return std::nullopt;
    const auto alias = record.substr(0, slash);
    const auto canonical = CanonicalShortName(alias);
    if (!canonical || *canonical != alias)
        return std::nullopt;
    return std::string(alias);
}

// These errors send an alias to the table; others, such as a full disk, do not. Linux gives EPERM
// when a user attribute is set on a socket or device.
bool NoAttributesHere(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
}

bool IsLink(const fs::path& hostPath)
{
    struct stat info {};
    return ::lstat(hostPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The folder's table: host name -> alias. Records are NUL-terminated "ALIAS/HOST NAME" texts.
std::map<std::string, std::string> ReadTable(const fs::path& folder)
{
    std::map<std::string, std::string> table;
    // O_NOFOLLOW refuses a link in the table's place, and O_NONBLOCK keeps the open from waiting
    // for a writer if a FIFO is there.
    UniqueFd fd(
        ::open((folder / kAliasTableName).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    // A table is a small regular file; anything else in its place is no table.
    if (!fd.IsOpen() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > (16 << 20))
        return table;
    std::string bytes;
    char chunk[8192];
    for (;;) {
        const auto count = ::read(fd.Get(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
    std::size_t start = 0;
    // Only records closed by a NUL count, so a cut-off tail is dropped. If a host name comes
    // twice, the later record wins.
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
        const std::string_view record(bytes.data() + start, end - start);
        const auto slash = record.find('/');
        if (slash == std::string_view::npos)
            continue;
        const std::string hostName(record.substr(slash + 1));
        // The record is checked against its own host name, so here only the alias's form can fail.
        if (auto alias = ParseRecord(record, hostName))
            table[hostName] = std::move(*alias);
    }
    return table;
}

// Replaces the table whole: a new file beside it, on the disk before it takes the table's
// name, so that a crash leaves the old table or the new one. An empty table goes.
bool WriteTable(const fs::path& folder, const std::map<std::string, std::string>& table)
{
    const fs::path tablePath = folder / kAliasTableName;
    if (table.empty())
        return ::unlink(tablePath.c_str()) == 0 || errno == ENOENT;
    std::string bytes;
    for (const auto& [hostName, alias] : table) {
        bytes += RecordText(alias, hostName);
        bytes += '\0';
    }
    // The temporary file lies in the same folder because rename cannot cross file systems.
    // mkostemp puts the real name over the Xs, and the later rename and unlink use it.
    std::string temporary = (folder / (std::string(kAliasTableName) + ".XXXXXX")).string();
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.IsOpen())
        return false;
    std::string_view rest = bytes;
    bool written = true;
    while (written && !rest.empty()) {
        const auto count = ::write(fd.Get(), rest.data(), rest.size());
        if (count < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure, or the loop might never end.
        written = count > 0;
        if (written)
            rest.remove_prefix(static_cast<std::size_t>(count));
    }
    // mkostemp creates the file for its owner alone (0600); 0644 lets other users read the table.
    written = written && ::fchmod(fd.Get(), 0644) == 0 && SyncHostFile(fd.Get());
    fd.Reset();
    if (!written || ::rename(temporary.c_str(), tablePath.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncHostFolder(folder);
    return true;
}

bool UpdateTable(const fs::path& folder, const std::string& hostName, const std::string* alias)
{
    auto table = ReadTable(folder);
    const auto found = table.find(hostName);
    // Nothing is rewritten when the table already says so: the same alias is there, or the name to
    // remove is not. Past this check, `found` is valid for the erase.
    if (alias ? found != table.end() && found->second == *alias : found == table.end())
        return true;
    if (alias)
        table[hostName] = *alias;
    else
        table.erase(found);
    return WriteTable(folder, table);
}

struct Remembered {
    std::mutex mutex;
    std::unordered_map<std::string, RememberedNames> byFolder;
};

// Folders are keyed by their path text, so "/c/docs" and "/c/docs/" are two folders here.
Remembered& Memory()
{
    static Remembered memory;
    return memory;
}

}  // namespace

FolderAliases::FolderAliases(fs::path folder, int folderFd, bool hasTable)
    : m_folder(std::move(folder)), m_folderFd(folderFd), m_hasTable(hasTable)
{
}

void FolderAliases::LoadTable()
{
    // The table is read once at most; a second read would discard what Store has put in m_table.
    if (m_tableLoaded)
        return;
    m_tableLoaded = true;
    if (m_hasTable)
        m_table = ReadTable(m_folder);
}

std::optional<std::string> FolderAliases::Stored(const std::string& hostName, bool isLink)
{
    if (!isLink && !g_alwaysTables.load(std::memory_order_relaxed)) {
        // An 8.3 alias of 12 bytes, the slash and a Linux name of up to 255 make 268, which fits.
        char value[320];
        m_path.assign(m_folder.native()).append("/").append(hostName);
        const auto length = ReadAttributeAt(m_folderFd, hostName.c_str(), m_path.c_str(),
                                            kDosAliasAttributeName, value, sizeof value);
        // An attribute that is present decides alone: if its record is stale, the table is not
        // asked.
        if (length > 0)
            return ParseRecord(std::string_view(value, static_cast<std::size_t>(length)), hostName);
        if (length < 0 && !NoAttributesHere(errno) && !m_hasTable)
            return std::nullopt;
    }
    if (m_hasTable) {
        LoadTable();
        if (const auto found = m_table.find(hostName); found != m_table.end())
            return found->second;
    }
    return std::nullopt;
}

// Returns true once the alias is in the attribute or noted in m_table; a noted one reaches the
// disk only with Commit.
bool FolderAliases::Store(const std::string& hostName, bool isLink, const std::string& alias)
{
    if (!isLink && !g_alwaysTables.load(std::memory_order_relaxed)) {
        const auto record = RecordText(alias, hostName);
        m_path.assign(m_folder.native()).append("/").append(hostName);
        if (::lsetxattr(m_path.c_str(), kDosAliasAttributeName, record.data(), record.size(), 0) ==
            0)
            return true;
        if (!NoAttributesHere(errno))
            return false;
    }
    // The lines on disk must be loaded before one is added, since Commit replaces the whole file
    // with m_table.
    LoadTable();
    auto& slot = m_table[hostName];
    if (slot != alias) {
        slot = alias;
        m_tableChanged = true;
    }
    return true;
}

// `present` holds the folder's host names and must be sorted, as the binary search relies on it.
// Lines of entries no longer there go: with a.txt and c.txt present, a line for b.txt is dropped.
bool FolderAliases::Commit(const std::vector<std::string>& present)
{
    if (m_tableLoaded) {
        const auto before = m_table.size();
        std::erase_if(m_table, [&present](const auto& line) {
            return !std::binary_search(present.begin(), present.end(), line.first);
        });
        m_tableChanged = m_tableChanged || m_table.size() != before;
    }
    if (!m_tableChanged)
        return true;
    m_tableChanged = false;
    if (WriteTable(m_folder, m_table)) {
        // WriteTable removes the file when no lines are left, so there is no table to read then.
        m_hasTable = !m_table.empty();
        return true;
    }
    return false;
}

void KeepAlias(const fs::path& hostPath, const std::string& alias)
{
    const auto hostName = hostPath.filename().string();
    const auto folder = hostPath.parent_path();
    if (!IsLink(hostPath) && !g_alwaysTables.load(std::memory_order_relaxed)) {
        const auto record = RecordText(alias, hostName);
        if (::lsetxattr(hostPath.c_str(), kDosAliasAttributeName, record.data(), record.size(),
                        0) == 0)
            return;
        if (!NoAttributesHere(errno)) {
            // The entry's file system does take attributes but this write failed, so the alias
            // lasts only as long as the process.
            RememberAlias(folder, hostName, alias);
            return;
        }
    }
    if (!UpdateTable(folder, hostName, &alias))
        RememberAlias(folder, hostName, alias);
}

// Clears all three places, since the alias may be in any of them. An entry without the attribute
// is usual, so the result of the removal is not looked at.
void ForgetAlias(const fs::path& hostPath)
{
    const auto hostName = hostPath.filename().string();
    const auto folder = hostPath.parent_path();
    ::lremovexattr(hostPath.c_str(), kDosAliasAttributeName);
    struct stat info {};
    if (::lstat((folder / kAliasTableName).c_str(), &info) == 0)
        UpdateTable(folder, hostName, nullptr);
    ForgetRememberedAlias(folder, hostName);
}

// Returns a copy, which the caller can use without the mutex while other threads add or forget
// names.
RememberedNames RememberedAliases(const fs::path& folder)
{
    auto& memory = Memory();
    std::lock_guard lock(memory.mutex);
    const auto inFolder = memory.byFolder.find(folder.native());
    return inFolder == memory.byFolder.end() ? RememberedNames{} : inFolder->second;
}

void RememberAlias(const fs::path& folder, const std::string& hostName, const std::string& alias)
{
    auto& memory = Memory();
    std::lock_guard lock(memory.mutex);
    memory.byFolder[folder.native()][hostName] = alias;
}

void ForgetRememberedAlias(const fs::path& folder, const std::string& hostName)
{
    auto& memory = Memory();
    std::lock_guard lock(memory.mutex);
    if (const auto inFolder = memory.byFolder.find(folder.native());
        inFolder != memory.byFolder.end())
        inFolder->second.erase(hostName);
}

void ForgetRememberedAliases()
{
    auto& memory = Memory();
    std::lock_guard lock(memory.mutex);
    memory.byFolder.clear();
}

// Moves no alias already stored: those in attributes go unread while the flag is set and count
// again once it is cleared.
void KeepAliasesInTables(bool always)
{
    g_alwaysTables.store(always);
}

}  // namespace dos
