#include "restore_files_dialog.h"

#include <cstring>

#include "backup_set.h"
#include "dos.h"
#include "globals.h"
#include "lzexpand.h"
#include "set_aside.h"

namespace {

constexpr int kFileCount = 4;

bool CanOpenForCopy(const char* path) {
    OFSTRUCT record;
    int file = LZOpenFile(path, &record, OF_READ);
    if (file < 0) return false;
    LZClose(file);
    return true;
}

}  // namespace

TRestoreFilesDialog::TRestoreFilesDialog(owl::TWindowsObject* parent, LPCSTR resourceName)
    : TDialog(parent, resourceName) {}

TRestoreFilesDialog::~TRestoreFilesDialog() = default;

void TRestoreFilesDialog::Ok(owl::RTMessage msg) {
    if (owl::NotifyCode(msg) != BN_CLICKED) return;
    // Cut as Backup cuts: a chooser entry ending in "\.." then names the directory the set was
    // written to and the date indicator found it in, not that directory's parent.
    CutAtBackslashDot(BackupDirectory);
    char windowsDir[kPathBufferSize], backupDir[kPathBufferSize];
    std::strcpy(windowsDir, WindowsDirectory);
    std::strcpy(backupDir, BackupDirectory);
    if (dos::access(backupDir, 0) != 0) {
        ShowBackupPathError();
        return;
    }

    char winIni[kPathBufferSize], systemIni[kPathBufferSize], winBak[kPathBufferSize], systemBak[kPathBufferSize];
    char winBakHeld[kPathBufferSize], systemBakHeld[kPathBufferSize];
    BuildPath(winIni, windowsDir, "\\win.ini");
    BuildPath(systemIni, windowsDir, "\\system.ini");
    BuildPath(winBak, windowsDir, "\\win.bak");
    BuildPath(systemBak, windowsDir, "\\system.bak");
    BuildPath(winBakHeld, windowsDir, "\\win.ba$");
    BuildPath(systemBakHeld, windowsDir, "\\system.ba$");
    const char* configFiles[kFileCount] = {"c:\\autoexec.bat", "c:\\config.sys", winIni, systemIni};
    const char* setAsideNames[kFileCount] = {"c:\\autoexec.bak", "c:\\config.bak", winBak, systemBak};
    // Where the previous restore's .BAK files wait until this one has succeeded.
    const char* heldBakNames[kFileCount] = {"c:\\autoexec.ba$", "c:\\config.ba$", winBakHeld, systemBakHeld};
    const char* renameCaptions[kFileCount] = {"autoexec.bat", "config.sys", winIni, systemIni};
    const char* copyNames[kFileCount] = {kAutoexecCopy, kConfigCopy, kWinIniCopy, kSystemIniCopy};
    char backupCopies[kFileCount][kPathBufferSize];
    for (int i = 0; i < kFileCount; ++i) BuildPath(backupCopies[i], backupDir, copyNames[i]);

    // Nothing is moved unless every copy can be read back: a missing one is reported as its
    // failed copy would be, with the configuration files untouched.
    for (const char* backupCopy : backupCopies) {
        if (!CanOpenForCopy(backupCopy)) {
            ShowFileError(backupCopy);
            return;
        }
    }

    // Each configuration file is set aside under its .BAK name, the previous .BAK file under a
    // holding name; any failure puts every file back under its own name, so the machine keeps
    // each configuration file either as it was or as the backup has it.
    TSetAside previousBak, current;
    auto abandon = [&](const char* caption) {
        current.PutBack();
        previousBak.PutBack();
        ShowFileError(caption);
    };
    for (int i = 0; i < kFileCount; ++i) {
        dos::remove(heldBakNames[i]);  // left over from a run that could not finish tidying up
        // A read-only .BAK file cannot be deleted, so the configuration file could not take its
        // name.
        if (dos::access(setAsideNames[i], 0) == 0 &&
            (dos::access(setAsideNames[i], 2) != 0 || !previousBak.Move(setAsideNames[i], heldBakNames[i])))
            return abandon(renameCaptions[i]);
        if (!current.Move(configFiles[i], setAsideNames[i])) return abandon(renameCaptions[i]);
    }
    for (int i = 0; i < kFileCount; ++i)
        if (CopyFileLZ(backupCopies[i], configFiles[i]) != 0) return abandon(backupCopies[i]);
    previousBak.Discard();

    MessageBeep(MB_ICONASTERISK);
    MessageBox(nullptr, "Configuration restored.", "Restore complete", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    TDialog::Ok(msg);
}
