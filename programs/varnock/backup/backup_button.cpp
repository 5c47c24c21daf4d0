// The Backup button: checks the backup directory, asks for confirmation in the Backup Files
// dialog, then shows the date of the new set. A fixed word in the chooser shows the credit box.
#include "backup_files_dialog.h"
#include "backup_set.h"
#include "dos.h"
#include "globals.h"
#include "main_window.h"
#include "owl/application.h"

#include <cstring>

void TMainWindow::BackupButton(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    char text[kPathBufferSize];
    BackupDirBox->GetText(text, kPathBufferSize);
    if (EqualIgnoringLetterCase(text, "plumtrove")) {
        MessageBox(HWindow, "Varnock\nwritten by its author", "Varnock and its author",
                   MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    if (dos::access(BackupDirectory, 0) != 0) {
        ShowBackupPathError();
        return;
    }
    if (EqualIgnoringLetterCase(BackupDirectory, "C:\\") ||
        EqualIgnoringLetterCase(BackupDirectory, "D:\\")) {
        MessageBox(HWindow,
                   "Varnock will not create backup files in the root directory of a drive, please "
                   "select a "
                   "subdirectory in which to place the backup files.",
                   "Cannot copy to root", MB_OK | MB_TASKMODAL);
        return;
    }
    if (GetApplication()->ExecDialog(new TBackupFilesDialog(this, "BackupFilesDlg")) == IDOK) {
        ReadBackupDirBox(BackupDirectory);
        UpdateBackupDate();
    }
}
