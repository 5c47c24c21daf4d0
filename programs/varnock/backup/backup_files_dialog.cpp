#include "backup_files_dialog.h"

#include "backup_set.h"
#include "dos.h"
#include "file_replace.h"
#include "globals.h"
#include "interrupted_commands.h"

#include <cstring>

namespace {

constexpr int kSetSize = 6;
// The set's files in the order written, and the names under which the new ones are written
// until all six are whole.
constexpr const char* kSetNames[kSetSize] = {kAutoexecCopy,  kConfigCopy,     kWinIniCopy,
                                             kSystemIniCopy, kWindowsListing, kSystemListing};
constexpr const char* kNewNames[kSetSize] = {"\\autoexec.vrn", "\\config.vrn", "\\win.vrn",
                                             "\\system.vrn",   "\\windir.vrn", "\\sysdir.vrn"};

}  // namespace

TBackupFilesDialog::TBackupFilesDialog(owl::TWindowsObject* parent, LPCSTR resourceName)
    : TDialog(parent, resourceName)
{
}

TBackupFilesDialog::~TBackupFilesDialog() = default;

void TBackupFilesDialog::Ok(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    CutAtBackslashDot(BackupDirectory);
    char windowsDir[kPathBufferSize], backupDir[kPathBufferSize];
    std::strcpy(windowsDir, WindowsDirectory);
    std::strcpy(backupDir, BackupDirectory);
    if (dos::access(backupDir, 0) != 0) {
        ShowBackupPathError();
        return;
    }
    if (dos::access(windowsDir, 0) != 0) {
        MessageBeep(MB_ICONASTERISK);
        MessageBox(nullptr, "Windows Path Incorrect.", "Path error",
                   MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        return;
    }

    char winIni[kPathBufferSize], systemIni[kPathBufferSize];
    char windowsPattern[kPathBufferSize], systemPattern[kPathBufferSize];
    BuildPath(winIni, windowsDir, "\\win.ini");
    BuildPath(systemIni, windowsDir, "\\system.ini");
    BuildPath(windowsPattern, windowsDir, "\\*.*");
    BuildPath(systemPattern, windowsDir, "\\system\\*.*");

    char setPaths[kSetSize][kPathBufferSize], newPaths[kSetSize][kPathBufferSize];
    for (int i = 0; i < kSetSize; ++i) {
        if (!BuildPath(setPaths[i], backupDir, kSetNames[i]) ||
            !BuildPath(newPaths[i], backupDir, kNewNames[i])) {
            ShowPathTooLong();
            return;
        }
    }
    const char* sources[kSetSize] = {"c:\\autoexec.bat", "c:\\config.sys", winIni,
                                     systemIni,          windowsPattern,   systemPattern};
    // A listing's failure is reported by the listing's own name.
    const char* captions[kSetSize] = {"c:\\autoexec.bat", "c:\\config.sys", winIni,
                                      systemIni,          setPaths[4],      setPaths[5]};

    // A backup replaces the whole set or nothing: the six new files are written under their
    // new names and committed to the disk; only then do they take the set's names.
    if (!RecoverInterruptedCommands())
        return;
    RepairOlderTornSet(backupDir);
    dos::FileReplacement newSet;
    for (int i = 0; i < kSetSize; ++i)
        newSet.Add(setPaths[i], newPaths[i]);
    if (!newSet.Begin())
        return ShowFileError(captions[0]);
    for (int i = 0; i < kSetSize; ++i) {
        bool written = CanBeReplaced(setPaths[i]) &&
                       (i < 4 ? CopyFileLZ(sources[i], newPaths[i])
                              : WriteDirectoryListing(sources[i], newPaths[i])) == 0;
        if (!written) {
            newSet.Abandon();
            return ShowFileError(captions[i]);
        }
    }
    if (!newSet.Commit()) {
        newSet.Abandon();
        return ShowFileError(captions[kSetSize - 1]);
    }
    // Past this point the new set is the one that counts: a name that cannot be taken now is
    // taken by the next command or the next start.
    const char* const targets[kSetSize] = {setPaths[0], setPaths[1], setPaths[2],
                                           setPaths[3], setPaths[4], setPaths[5]};
    if (std::string failed; !newSet.Finish(&failed))
        return ShowFileError(AsGiven(failed, targets, kSetSize));

    MessageBeep(MB_ICONASTERISK);
    MessageBox(nullptr, "Backup of files complete.", "Backup complete",
               MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    TDialog::Ok(msg);
}

void TBackupFilesDialog::Cancel(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    TDialog::Cancel(msg);
}
