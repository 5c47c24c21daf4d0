#include "restore_files_dialog.h"

#include "backup_set.h"
#include "dos.h"
#include "file_replace.h"
#include "globals.h"
#include "interrupted_commands.h"
#include "lzexpand.h"

#include <cstring>

namespace {

constexpr int kFileCount = 4;

bool CanOpenForCopy(const char* path)
{
    OFSTRUCT record;
    int file = LZOpenFile(path, &record, OF_READ);
    if (file < 0)
        return false;
    LZClose(file);
    return true;
}

}  // namespace

TRestoreFilesDialog::TRestoreFilesDialog(owl::TWindowsObject* parent, LPCSTR resourceName)
    : TDialog(parent, resourceName)
{
}

TRestoreFilesDialog::~TRestoreFilesDialog() = default;

void TRestoreFilesDialog::Ok(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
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
    if (!RecoverInterruptedCommands())
        return;
    // A set that an older Varnock left torn is put right before anything is copied from it.
    RepairOlderTornSet(backupDir);

    char winIni[kPathBufferSize], systemIni[kPathBufferSize], winBak[kPathBufferSize],
        systemBak[kPathBufferSize];
    char winNew[kPathBufferSize], systemNew[kPathBufferSize], winBakNew[kPathBufferSize],
        systemBakNew[kPathBufferSize];
    // The Windows directory comes from the system; one too long for these names is as wrong as
    // one that does not exist.
    bool fits = BuildPath(winIni, windowsDir, "\\win.ini") &&
                BuildPath(systemIni, windowsDir, "\\system.ini") &&
                BuildPath(winBak, windowsDir, "\\win.bak") &&
                BuildPath(systemBak, windowsDir, "\\system.bak") &&
                BuildPath(winNew, windowsDir, "\\win.vrn") &&
                BuildPath(systemNew, windowsDir, "\\system.vrn") &&
                BuildPath(winBakNew, windowsDir, "\\win.bk$") &&
                BuildPath(systemBakNew, windowsDir, "\\system.bk$");
    if (!fits) {
        MessageBeep(MB_ICONASTERISK);
        MessageBox(nullptr, "Windows Path Incorrect.", "Path error",
                   MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        return;
    }
    const char* configFiles[kFileCount] = {"c:\\autoexec.bat", "c:\\config.sys", winIni, systemIni};
    const char* setAsideNames[kFileCount] = {"c:\\autoexec.bak", "c:\\config.bak", winBak,
                                             systemBak};
    // Where the new configuration files and the new .BAK files are written until all eight are
    // whole.
    const char* newConfigNames[kFileCount] = {"c:\\autoexec.vrn", "c:\\config.vrn", winNew,
                                              systemNew};
    const char* newBakNames[kFileCount] = {"c:\\autoexec.bk$", "c:\\config.bk$", winBakNew,
                                           systemBakNew};
    const char* renameCaptions[kFileCount] = {"autoexec.bat", "config.sys", winIni, systemIni};
    const char* copyNames[kFileCount] = {kAutoexecCopy, kConfigCopy, kWinIniCopy, kSystemIniCopy};
    char backupCopies[kFileCount][kPathBufferSize];
    for (int i = 0; i < kFileCount; ++i) {
        if (!BuildPath(backupCopies[i], backupDir, copyNames[i])) {
            ShowPathTooLong();
            return;
        }
    }

    // Nothing is written unless every copy can be read back: a missing one is reported as its
    // failed copy would be, with the configuration files untouched.
    for (const char* backupCopy : backupCopies) {
        if (!CanOpenForCopy(backupCopy)) {
            ShowFileError(backupCopy);
            return;
        }
    }

    // Nothing is written under a file's own name: each configuration file is copied to its new
    // .BAK file and each backup copy to its new configuration file, under names of their own;
    // once all eight are whole on the disk they take their names, every .BAK file just before
    // its configuration file. A failure before that point leaves every file as it was.
    dos::FileReplacement restored;
    const char* targets[2 * kFileCount];
    for (int i = 0; i < kFileCount; ++i) {
        restored.Add(setAsideNames[i], newBakNames[i]);
        restored.Add(configFiles[i], newConfigNames[i]);
        targets[2 * i] = setAsideNames[i];
        targets[2 * i + 1] = configFiles[i];
    }
    if (!restored.Begin())
        return ShowFileError(renameCaptions[0]);
    auto abandon = [&](const char* caption) {
        restored.Abandon();
        ShowFileError(caption);
    };
    // A read-only .BAK file could not be deleted, so the configuration file could not take its
    // name.
    for (int i = 0; i < kFileCount; ++i)
        if (!CanBeReplaced(setAsideNames[i]) || CopyFileLZ(configFiles[i], newBakNames[i]) != 0)
            return abandon(renameCaptions[i]);
    for (int i = 0; i < kFileCount; ++i)
        if (!CanBeReplaced(configFiles[i]) || CopyFileLZ(backupCopies[i], newConfigNames[i]) != 0)
            return abandon(backupCopies[i]);
    if (!restored.Commit())
        return abandon(backupCopies[kFileCount - 1]);
    if (std::string failed; !restored.Finish(&failed))
        return ShowFileError(AsGiven(failed, targets, 2 * kFileCount));

    MessageBeep(MB_ICONASTERISK);
    MessageBox(nullptr, "Configuration restored.", "Restore complete",
               MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    TDialog::Ok(msg);
}
