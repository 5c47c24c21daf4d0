// The Compare files dialog (template COMPAREFILESDLG): its OK runs the comparison, which
// reports its progress in the dialog's two status lines.
#pragma once

#include "owl/controls.h"
#include "owl/dialog.h"

class TCompareFilesDialog : public owl::TDialog {
public:
    TCompareFilesDialog(owl::TWindowsObject* parent, LPCSTR resourceName);
    ~TCompareFilesDialog() override;

    void Ok(owl::RTMessage msg) override;
    void Cancel(owl::RTMessage msg) override;

    // Ends the dialog once the comparison is complete.
    void Complete(owl::RTMessage msg) { TDialog::Ok(msg); }

    owl::TEdit* FirstStatusLine;
    owl::TEdit* SecondStatusLine;
};
