#include "replace_journal.h"

#include <cstring>

#include "backup_set.h"
#include "dos.h"
#include "globals.h"

void DiscardSettingsHolding();

namespace {

const char kJournal[] = "varnock.jrn";
const char kJournalHolding[] = "varnock.jr$";

bool Exists(const std::string& path) { return dos::access(path.c_str(), 0) == 0; }

// Reads the journal: its state line and its pairs of lines, holding name then target.
bool ReadJournal(std::string* state, std::vector<TReplacement>* files) {
    dos::FILE* file = dos::fopen(kJournal, "r");
    if (!file) return false;
    char line[2 * kPathBufferSize];
    auto next = [&](std::string* into) {
        if (!dos::fgets(line, sizeof line, file)) return false;
        line[std::strcspn(line, "\n")] = 0;
        *into = line;
        return true;
    };
    bool read = next(state);
    TReplacement replacement;
    while (read && next(&replacement.holding) && next(&replacement.target)) files->push_back(replacement);
    dos::fclose(file);
    return read;
}

}  // namespace

bool TReplaceJournal::Write(const char* state) {
    dos::FILE* file = dos::fopen(kJournalHolding, "w");
    if (!file) return false;
    bool written = dos::fprintf(file, "%s\n", state) >= 0;
    for (const TReplacement& replacement : m_files)
        written = written && dos::fprintf(file, "%s\n%s\n", replacement.holding.c_str(), replacement.target.c_str()) >= 0;
    written = written && dos::fflush(file) == 0 && dos::_commit(dos::fileno(file)) == 0;
    written = dos::fclose(file) == 0 && written;
    if (written && dos::_rename_over(kJournalHolding, kJournal) == 0) return true;
    dos::remove(kJournalHolding);
    return false;
}

bool TReplaceJournal::Begin() {
    // Holding files of an earlier run that stopped without its journal: they are no one's.
    for (const TReplacement& replacement : m_files) dos::remove(replacement.holding.c_str());
    return Write("begun");
}

bool TReplaceJournal::Commit() { return Write("commit"); }

bool TReplaceJournal::Finish(std::string* failed) {
    for (const TReplacement& replacement : m_files) {
        if (!Exists(replacement.holding)) continue;  // renamed before the machine died
        if (dos::_rename_over(replacement.holding.c_str(), replacement.target.c_str()) != 0) {
            if (failed) *failed = replacement.target;
            return false;
        }
    }
    dos::remove(kJournal);
    return true;
}

void TReplaceJournal::Abandon() {
    for (const TReplacement& replacement : m_files) dos::remove(replacement.holding.c_str());
    dos::remove(kJournal);
}

void RecoverInterruptedCommands() {
    dos::remove(kJournalHolding);
    DiscardSettingsHolding();
    std::string state;
    std::vector<TReplacement> files;
    if (!ReadJournal(&state, &files)) return;
    TReplaceJournal journal(std::move(files));
    if (state == "commit")
        journal.Finish();
    else
        journal.Abandon();
}

void RepairOlderTornSet(const char* backupDir) {
    static const char* const kNames[] = {"\\autoexec", "\\config", "\\win", "\\system", "\\windir", "\\sysdir"};
    char set[6][kPathBufferSize], held[6][kPathBufferSize];
    int heldCount = 0;
    for (int i = 0; i < 6; ++i) {
        char name[16];
        std::strcpy(name, kNames[i]);
        std::strcat(name, ".vrb");
        if (!BuildPath(set[i], backupDir, name)) return;
        std::strcpy(name, kNames[i]);
        std::strcat(name, ".vr$");
        if (!BuildPath(held[i], backupDir, name)) return;
        if (dos::access(held[i], 0) == 0) ++heldCount;
    }
    if (heldCount == 0) return;
    // That build moved the files aside in the set's order and removed the .VR$ files in the same
    // order once all six new ones were whole: while the first is still held, the new set is not
    // known to be whole and the previous one goes back.
    const bool rollBack = dos::access(held[0], 0) == 0;
    for (int i = 0; i < 6; ++i) {
        if (dos::access(held[i], 0) != 0) continue;
        if (rollBack)
            dos::_rename_over(held[i], set[i]);
        else
            dos::remove(held[i]);
    }
}
