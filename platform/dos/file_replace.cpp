// FileReplacement and the recovery of the sets it leaves: see include/file_replace.h.
#include "file_replace.h"

#include "dos.h"
#include "dos/attributes.h"
#include "dos/file_replace_session.h"
#include "dos/host_path.h"
#include "dos/outside/outside_drives.h"

#include <cstring>
#include <mutex>
#include <set>

namespace dos {
namespace {

constexpr int kJournals = 10;
// Hidden and system, as the files that DOS itself keeps in the root are: no directory search
// of a program shows them.
constexpr unsigned kJournalAttributes = 0x26;

// The journals live in the root of the machine's own C:, which answers as V: while C: is an
// emulator's: an emulator's drive gets none of the session's own bookkeeping, and an image
// that the emulator still holds, which refuses every write, cannot stop a save elsewhere.
std::string JournalFolder()
{
    return std::string(1, outside::IsOutsideDrive('C') ? outside::kOwnDriveLetter : 'C') + ":\\";
}
std::string JournalName(int n)
{
    return JournalFolder() + "REPLACE" + std::to_string(n) + ".JRN";
}
std::string JournalHoldingName(int n)
{
    return JournalFolder() + "REPLACE" + std::to_string(n) + ".JR$";
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), 0) == 0;
}

// The journals of sets that are still being written in this session: no recovery touches them.
std::mutex g_liveMutex;
std::set<int> g_live;

bool IsLive(int n)
{
    std::lock_guard lock(g_liveMutex);
    return g_live.count(n) != 0;
}

struct Journal {
    std::string state;
    std::vector<std::string> holdings, targets;
};

// The state line, then a holding name and its target a line each.
bool ReadJournal(const std::string& path, Journal* journal)
{
    FILE* file = fopen(path.c_str(), "r");
    if (!file)
        return false;
    char line[1024];
    auto next = [&](std::string* into) {
        if (!fgets(line, sizeof line, file))
            return false;
        line[std::strcspn(line, "\n")] = 0;
        *into = line;
        return true;
    };
    const bool read = next(&journal->state);
    std::string holding, target;
    while (read && next(&holding) && next(&target)) {
        journal->holdings.push_back(holding);
        journal->targets.push_back(target);
    }
    fclose(file);
    return read;
}

void Append(std::string* list, const std::string& path)
{
    if (!list)
        return;
    if (!list->empty())
        *list += ", ";
    *list += path;
}

bool Same(const std::string& a, const std::string& b)
{
    const auto fullA = FullDosPath(a), fullB = FullDosPath(b);
    return fullA && fullB && *fullA == *fullB;
}

}  // namespace

FileReplacement::FileReplacement() = default;

FileReplacement::~FileReplacement()
{
    if (m_journal < 0)
        return;
    if (!m_committed || m_targets.size() == 1) {
        Abandon();
        return;
    }
    std::lock_guard lock(g_liveMutex);
    g_live.erase(m_journal);
}

std::string FileReplacement::Add(const char* target, const char* holding)
{
    const auto full = target ? FullDosPath(target) : std::nullopt;
    if (!full || m_journal >= 0)
        return {};
    std::string chosen;
    if (holding) {
        const auto fullHolding = FullDosPath(holding);
        if (!fullHolding)
            return {};
        chosen = *fullHolding;
    } else {
        const std::size_t nameStart = full->find_last_of('\\') + 1;
        const std::size_t dot = full->find('.', nameStart);
        const std::string base = full->substr(0, dot);
        for (char digit = '0'; digit <= '9' && chosen.empty(); ++digit) {
            std::string candidate = base + ".$R" + digit;
            bool taken = Exists(candidate);
            for (const std::string& other : m_holdings)
                taken = taken || other == candidate;
            if (!taken)
                chosen = candidate;
        }
        if (chosen.empty())
            return {};
    }
    m_targets.push_back(*full);
    m_holdings.push_back(chosen);
    return chosen;
}

bool FileReplacement::Begin()
{
    if (m_journal >= 0 || m_targets.empty())
        return false;
    RecoverFileReplacements();
    // A set that an earlier session left and that could not be finished must not be overtaken:
    // its new content would later land on these files.
    for (int n = 0; n < kJournals; ++n) {
        Journal left;
        if (IsLive(n) || !Exists(JournalName(n)) || !ReadJournal(JournalName(n), &left))
            continue;
        for (std::size_t i = 0; i < left.targets.size(); ++i)
            for (std::size_t j = 0; j < m_targets.size(); ++j)
                if (Same(left.targets[i], m_targets[j]) || Same(left.holdings[i], m_holdings[j]) ||
                    Same(left.holdings[i], m_targets[j]))
                    return false;
    }
    {
        std::lock_guard lock(g_liveMutex);
        for (int n = 0; n < kJournals && m_journal < 0; ++n)
            if (!g_live.count(n) && !Exists(JournalName(n)) && !Exists(JournalHoldingName(n)))
                m_journal = n;
        if (m_journal < 0)
            return false;
        g_live.insert(m_journal);
    }
    // Holding files of a run that stopped before its journal was written: they are no one's.
    for (const std::string& holding : m_holdings)
        if (Exists(holding))
            remove(holding.c_str());
    if (WriteJournal("begun"))
        return true;
    std::lock_guard lock(g_liveMutex);
    g_live.erase(m_journal);
    m_journal = -1;
    return false;
}

bool FileReplacement::Commit()
{
    if (m_journal < 0)
        return false;
    // One file needs no commit: its own rename is the point of no return.
    if (m_targets.size() > 1 && !WriteJournal("commit"))
        return false;
    m_committed = true;
    return true;
}

bool FileReplacement::Finish(std::string* failed)
{
    if (m_journal < 0 || !m_committed)
        return false;
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        if (!Exists(m_holdings[i]))
            continue;  // already renamed
        if (_rename_over(m_holdings[i].c_str(), m_targets[i].c_str()) != 0) {
            if (failed)
                *failed = m_targets[i];
            if (m_targets.size() == 1) {
                Abandon();
            } else {
                // The next set begun, or the next start, takes it up.
                std::lock_guard lock(g_liveMutex);
                g_live.erase(m_journal);
                m_journal = -1;
            }
            return false;
        }
    }
    DropJournal();
    return true;
}

void FileReplacement::Abandon()
{
    bool left = false;
    for (const std::string& holding : m_holdings)
        if (Exists(holding) && remove(holding.c_str()) != 0)
            left = true;
    if (!left) {
        DropJournal();
        return;
    }
    // A holding file that would not go stays named in the journal, which still says "begun":
    // the next start removes it.
    std::lock_guard lock(g_liveMutex);
    g_live.erase(m_journal);
    m_journal = -1;
}

void FileReplacement::DropJournal()
{
    if (m_journal < 0)
        return;
    remove(JournalName(m_journal).c_str());
    std::lock_guard lock(g_liveMutex);
    g_live.erase(m_journal);
    m_journal = -1;
}

bool FileReplacement::WriteJournal(const char* state)
{
    const std::string holding = JournalHoldingName(m_journal);
    FILE* file = fopen(holding.c_str(), "w");
    if (!file)
        return false;
    bool written = fprintf(file, "%s\n", state) >= 0;
    for (std::size_t i = 0; i < m_targets.size(); ++i)
        written =
            written && fprintf(file, "%s\n%s\n", m_holdings[i].c_str(), m_targets[i].c_str()) >= 0;
    written = written && fflush(file) == 0 && _commit(fileno(file)) == 0;
    written = fclose(file) == 0 && written;
    if (written) {
        if (const auto host = ResolveExisting(holding))
            WriteDosAttributes(*host, kJournalAttributes);
        if (_rename_over(holding.c_str(), JournalName(m_journal).c_str()) == 0)
            return true;
    }
    remove(holding.c_str());
    return false;
}

bool RecoverReplacementJournal(const char* path, std::string* remaining)
{
    Journal journal;
    if (!path || !Exists(path) || !ReadJournal(path, &journal))
        return true;
    if (journal.state == "commit") {
        for (std::size_t i = 0; i < journal.targets.size(); ++i) {
            if (!Exists(journal.holdings[i]))
                continue;  // renamed before the machine died
            if (_rename_over(journal.holdings[i].c_str(), journal.targets[i].c_str()) != 0) {
                for (std::size_t j = i; j < journal.targets.size(); ++j)
                    if (Exists(journal.holdings[j]))
                        Append(remaining, journal.targets[j]);
                return false;
            }
        }
    } else {
        for (const std::string& holding : journal.holdings)
            if (Exists(holding))
                remove(holding.c_str());
    }
    return remove(path) == 0 || !Exists(path);
}

bool RecoverFileReplacements(std::string* remaining)
{
    bool all = true;
    for (int n = 0; n < kJournals; ++n) {
        if (IsLive(n))
            continue;
        if (Exists(JournalHoldingName(n)))
            remove(JournalHoldingName(n).c_str());
        if (!RecoverReplacementJournal(JournalName(n).c_str(), remaining))
            all = false;
    }
    return all;
}

void ForgetLiveReplacements()
{
    std::lock_guard lock(g_liveMutex);
    g_live.clear();
}

bool ReplacementsPending()
{
    for (int n = 0; n < kJournals; ++n)
        if (!IsLive(n) && Exists(JournalName(n)))
            return true;
    return false;
}

}  // namespace dos
