#include "interrupted_commands.h"

#include "backup_set.h"
#include "dos.h"
#include "file_replace.h"
#include "globals.h"
#include "windows.h"

#include <cstdio>
#include <cstring>

namespace {

// What older builds of Varnock kept in the program directory: their own journal, its holding
// name, and the holding name of Save Settings.
const char kOlderJournal[] = "varnock.jrn";
const char* const kOlderHoldings[] = {"varnock.jr$", "varnock.$$$"};

}  // namespace

bool RecoverInterruptedCommands()
{
    for (const char* holding : kOlderHoldings)
        if (dos::access(holding, 0) == 0)
            dos::remove(holding);
    std::string remaining;
    bool done = dos::RecoverReplacementJournal(kOlderJournal, &remaining);
    done = dos::RecoverFileReplacements(&remaining) && done;
    if (done)
        return true;
    char text[600];
    std::snprintf(text, sizeof text,
                  "A backup, restore or other save that was cut short could not be finished. These "
                  "files still wait "
                  "for their new contents: %s.\n \n Make sure that they are not read-only, then "
                  "start Varnock again. "
                  "Backup and Restore cannot be used until then.",
                  remaining.c_str());
    MessageBeep(MB_ICONASTERISK);
    MessageBox(nullptr, text, "File error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    return false;
}

const char* AsGiven(const std::string& failed, const char* const* given, int count)
{
    char full[260];
    for (int i = 0; i < count; ++i)
        if (dos::_fullpath(full, given[i], sizeof full) && failed == full)
            return given[i];
    return failed.c_str();
}

void RepairOlderTornSet(const char* backupDir)
{
    static const char* const kNames[] = {"\\autoexec", "\\config", "\\win",
                                         "\\system",   "\\windir", "\\sysdir"};
    char set[6][kPathBufferSize], held[6][kPathBufferSize];
    int heldCount = 0;
    for (int i = 0; i < 6; ++i) {
        char name[16];
        std::strcpy(name, kNames[i]);
        std::strcat(name, ".vrb");
        if (!BuildPath(set[i], backupDir, name))
            return;
        std::strcpy(name, kNames[i]);
        std::strcat(name, ".vr$");
        if (!BuildPath(held[i], backupDir, name))
            return;
        if (dos::access(held[i], 0) == 0)
            ++heldCount;
    }
    if (heldCount == 0)
        return;
    // That build moved the files aside in the set's order and removed the .VR$ files in the same
    // order once all six new ones were whole: while the first is still held, the new set is not
    // known to be whole and the previous one goes back.
    const bool rollBack = dos::access(held[0], 0) == 0;
    for (int i = 0; i < 6; ++i) {
        if (dos::access(held[i], 0) != 0)
            continue;
        if (rollBack)
            dos::_rename_over(held[i], set[i]);
        else
            dos::remove(held[i]);
    }
}
