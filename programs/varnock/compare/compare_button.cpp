// The Compare button: checks that the backup directory holds a backup set, asks for the
// description and the report's name, then shows the Compare files dialog, whose OK runs the
// comparison.
#include "backup_set.h"
#include "compare_files_dialog.h"
#include "description_dialog.h"
#include "dos.h"
#include "globals.h"
#include "main_window.h"
#include "owl/application.h"

#include <cstring>

void TMainWindow::CompareButton(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    if (!ReadBackupDirBox(BackupDirectory) || dos::access(BackupDirectory, 0) != 0) {
        // Compare's own text: one line feed where Backup's box has two.
        MessageBeep(MB_ICONASTERISK);
        MessageBox(nullptr,
                   "Backup Path Incorrect\n Ensure you have entered the appropriate path in the "
                   "directory edit box.",
                   "Path error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        return;
    }
    char directory[kPathBufferSize], marker[kPathBufferSize];
    std::strcpy(directory, BackupDirectory);
    CutAtBackslashDot(directory);
    if (!BuildPath(marker, directory, kWindowsListing)) {
        ShowPathTooLong();
        return;
    }
    if (dos::access(marker, 0) != 0) {
        MessageBox(HWindow,
                   "No Backup files found in this directory, select a directory where Varnock "
                   "backup files are "
                   "present.  HINT - When you select a directory, the 'Date/Time of Backup Found' "
                   "box will display "
                   "the date/time of the backup file found in that directory; if it shows 'No "
                   "Backup Found', there "
                   "are no Varnock backups there.",
                   "No Backups found", MB_OK | MB_TASKMODAL);
        return;
    }
    if (GetApplication()->ExecDialog(new TDescriptionDialog(this, "Desciption")) != IDOK)
        return;
    GetApplication()->ExecDialog(new TCompareFilesDialog(this, "CompareFilesDlg"));
}
