// The Restore dialog (template RESTOREFILESDLG): its OK response puts the four configuration
// files back from the backup set, their current versions set aside as .BAK files.
#pragma once

#include "owl/dialog.h"

class TRestoreFilesDialog : public owl::TDialog {
public:
    TRestoreFilesDialog(owl::TWindowsObject* parent, LPCSTR resourceName);
    ~TRestoreFilesDialog() override;

    void Ok(owl::RTMessage msg) override;
};
