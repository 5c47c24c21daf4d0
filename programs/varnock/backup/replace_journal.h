// Commands that replace several files at once (Backup, Restore) keep a journal in the program
// directory while they run, so that a machine that dies half-way is put right by the next
// start: every new file is first written whole under a holding name beside the file it is to
// replace and committed to the disk. The journal, itself replaced in one rename, says which
// holding names belong to the command and whether all of them are whole ("commit"). Before
// that point an interrupted command is rolled back (the holding files go); after it, rolled
// forward (each holding file that is still there takes its file's name).
#pragma once

#include <string>
#include <vector>

struct TReplacement {
    std::string holding;  // the new file, written whole under this name
    std::string target;   // the name it takes
};

class TReplaceJournal {
public:
    explicit TReplaceJournal(std::vector<TReplacement> files) : m_files(std::move(files)) {}
    // Records the holding names before the first of them is written. False when the journal
    // cannot be written: the command must not start.
    bool Begin();
    // Every holding file is whole and on the disk: from here on the command goes forward.
    bool Commit();
    // Renames each holding file that is still there over its target, then drops the journal.
    // The name of the first that cannot be renamed in `failed` (and the journal stays, for the
    // next start to finish); true when all have their names.
    bool Finish(std::string* failed = nullptr);
    // Before Commit: removes the holding files and the journal.
    void Abandon();

private:
    bool Write(const char* state);
    std::vector<TReplacement> m_files;
};

// Run before the main window shows and before each command that writes files: completes or
// rolls back what an interrupted command left, and removes holding files of Save Settings.
void RecoverInterruptedCommands();

// A backup set left torn by an older Varnock, which moved each file of the previous set to a
// .VR$ name before writing the new one under the file's own name: the previous set is put
// back whole, or, when that build had already begun removing the .VR$ files after writing
// all six, the new one is kept.
void RepairOlderTornSet(const char* backupDir);
