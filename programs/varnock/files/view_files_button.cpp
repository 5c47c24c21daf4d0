// The View files button: lists the compare files of the directory in the chooser.
#include "dos.h"
#include "list_files_dialog.h"
#include "main_window.h"
#include "owl/application.h"

void TMainWindow::ViewFilesButton(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    if (!ReadBackupDirBox(ViewerPath) || dos::access(ViewerPath, 0) != 0) {
        MessageBox(HWindow,
                   "The directory selected in the Backup Directory is invalid, please check the "
                   "directory setting.",
                   "Invalid directory", MB_TASKMODAL);
        return;
    }
    GetApplication()->ExecDialog(new TListFilesDialog(this, "ListFilesDlg"));
}
