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
    for (int i = 0; i < kSetSize; ++i) {
        if (!BuildPath(setPaths[i], backupDir, kSetNames[i]) || !BuildPath(holdingPaths[i], backupDir, kHoldingNames[i])) {
            // A backup directory too long for the set's names fails where the first copy would.
            ShowFileError("c:\\autoexec.bat");
            return;
        }
    }

    // A backup replaces the whole set or nothing: before each file is written, the previous
    // set's file of that name moves to a holding name, where it waits until all six new ones
    // are written. If any step fails, the new files go and the previous ones take their names
    // back.
    TSetAside previousSet;
    auto makeWay = [&](int file) {
        dos::remove(holdingPaths[file]);  // left over from a run that could not finish tidying up
        // A read-only file of the set could not be overwritten by its new version.
        bool readOnly = dos::access(setPaths[file], 0) == 0 && dos::access(setPaths[file], 2) != 0;
        return !readOnly && previousSet.Clear(setPaths[file], holdingPaths[file]);
    };
    auto abandon = [&](const char* caption) {
        previousSet.PutBack();
        ShowFileError(caption);
    };
    if (!makeWay(0) || CopyFileLZ("c:\\autoexec.bat", setPaths[0]) != 0) return abandon("c:\\autoexec.bat");
    if (!makeWay(1) || CopyFileLZ("c:\\config.sys", setPaths[1]) != 0) return abandon("c:\\config.sys");
    if (!makeWay(2) || CopyFileLZ(winIni, setPaths[2]) != 0) return abandon(winIni);
    if (!makeWay(3) || CopyFileLZ(systemIni, setPaths[3]) != 0) return abandon(systemIni);
    if (!makeWay(4) || WriteDirectoryListing(windowsPattern, setPaths[4]) != 0) return abandon(setPaths[4]);
    if (!makeWay(5) || WriteDirectoryListing(systemPattern, setPaths[5]) != 0) return abandon(setPaths[5]);
    previousSet.Discard();

    MessageBeep(MB_ICONASTERISK);
    MessageBox(nullptr, "Backup of files complete.", "Backup complete", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    TDialog::Ok(msg);
}

void TBackupFilesDialog::Cancel(owl::RTMessage msg) {
    if (owl::NotifyCode(msg) != BN_CLICKED) return;
    TDialog::Cancel(msg);
}
