#include "backup_files_dialog.h"

#include <cstring>

#include "backup_set.h"
#include "dos.h"
#include "globals.h"
#include "set_aside.h"

namespace {

constexpr int kSetSize = 6;
// The set's files in the order written, and the names under which the previous set's files
// wait while the new ones are written.
constexpr const char* kSetNames[kSetSize] = {kAutoexecCopy,  kConfigCopy,     kWinIniCopy,
                                             kSystemIniCopy, kWindowsListing, kSystemListing};
constexpr const char* kHoldingNames[kSetSize] = {"\\autoexec.vr$", "\\config.vr$", "\\win.vr$",
                                                 "\\system.vr$",   "\\windir.vr$", "\\sysdir.vr$"};

}  // namespace

TBackupFilesDialog::TBackupFilesDialog(owl::TWindowsObject* parent, LPCSTR resourceName)
    : TDialog(parent, resourceName) {}

TBackupFilesDialog::~TBackupFilesDialog() = default;

void TBackupFilesDialog::Ok(owl::RTMessage msg) {
    if (owl::NotifyCode(msg) != BN_CLICKED) return;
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
        MessageBox(nullptr, "Windows Path Incorrect.", "Path error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        return;
    }

    char winIni[kPathBufferSize], systemIni[kPathBufferSize];
    char windowsPattern[kPathBufferSize], systemPattern[kPathBufferSize];
    BuildPath(winIni, windowsDir, "\\win.ini");
    BuildPath(systemIni, windowsDir, "\\system.ini");
    BuildPath(windowsPattern, windowsDir, "\\*.*");
    BuildPath(systemPattern, windowsDir, "\\system\\*.*");

    char setPaths[kSetSize][kPathBufferSize], holdingPaths[kSetSize][kPathBufferSize];
    // A file of the set that cannot be written is reported by the source of its copy, or by the
    // listing's own path.
    const char* captions[kSetSize] = {"c:\\autoexec.bat", "c:\\config.sys", winIni, systemIni, setPaths[4], setPaths[5]};
    for (int i = 0; i < kSetSize; ++i) {
        if (!BuildPath(setPaths[i], backupDir, kSetNames[i]) || !BuildPath(holdingPaths[i], backupDir, kHoldingNames[i])) {
            // A backup directory too long for the set's names fails where the first copy would.
            ShowFileError(captions[0]);
            return;
        }
    }

    // A backup replaces the whole set or nothing: the previous set's files wait under holding
    // names until the six new ones are written, and take their names back if any step fails.
    TSetAside previousSet;
    for (int i = 0; i < kSetSize; ++i) {
        dos::remove(holdingPaths[i]);  // left over from a run that could not finish tidying up
        if (dos::access(setPaths[i], 0) != 0) continue;
        // A read-only file of the set could not be overwritten by its copy or listing, so the
        // backup fails at it, and before anything has moved.
        if (dos::access(setPaths[i], 2) != 0 || !previousSet.Move(setPaths[i], holdingPaths[i])) {
            previousSet.PutBack();
            ShowFileError(captions[i]);
            return;
        }
    }
    auto abandon = [&](const char* caption) {
        for (const char* path : setPaths) dos::remove(path);
        previousSet.PutBack();
        ShowFileError(caption);
    };
    if (CopyFileLZ("c:\\autoexec.bat", setPaths[0]) != 0) return abandon("c:\\autoexec.bat");
    if (CopyFileLZ("c:\\config.sys", setPaths[1]) != 0) return abandon("c:\\config.sys");
    if (CopyFileLZ(winIni, setPaths[2]) != 0) return abandon(winIni);
    if (CopyFileLZ(systemIni, setPaths[3]) != 0) return abandon(systemIni);
    if (WriteDirectoryListing(windowsPattern, setPaths[4]) != 0) return abandon(setPaths[4]);
    if (WriteDirectoryListing(systemPattern, setPaths[5]) != 0) return abandon(setPaths[5]);
    previousSet.Discard();

    MessageBeep(MB_ICONASTERISK);
    MessageBox(nullptr, "Backup of files complete.", "Backup complete", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    TDialog::Ok(msg);
}

void TBackupFilesDialog::Cancel(owl::RTMessage msg) {
    if (owl::NotifyCode(msg) != BN_CLICKED) return;
    TDialog::Cancel(msg);
}
