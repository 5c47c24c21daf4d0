// The Backup Files dialog (template BACKUPFILESDLG): the user confirms, and its OK response
// writes the backup set.
#pragma once

#include "owl/dialog.h"

class TBackupFilesDialog : public owl::TDialog {
public:
    TBackupFilesDialog(owl::TWindowsObject* parent, LPCSTR resourceName);
    ~TBackupFilesDialog() override;

    void Ok(owl::RTMessage msg) override;
    void Cancel(owl::RTMessage msg) override;
};
