// The Restore button: the Restore dialog does all the work.
#include "main_window.h"
#include "owl/application.h"
#include "restore_files_dialog.h"

void TMainWindow::RestoreButton(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    GetApplication()->ExecDialog(new TRestoreFilesDialog(this, "RestoreFilesDlg"));
}
