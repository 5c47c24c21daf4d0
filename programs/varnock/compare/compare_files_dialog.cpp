/*
 * OK gives RunComparison both status lines and a callback; the dialog ends through Complete when
 * that callback is called.
 */
#include "compare_files_dialog.h"

#include "run_comparison.h"
#include "varnock_ids.h"

TCompareFilesDialog::TCompareFilesDialog(owl::TWindowsObject* parent, LPCSTR resourceName)
    : TDialog(parent, resourceName)
{
    FirstStatusLine = new owl::TEdit(this, IDC_STATUS_LINE1, 0);
    SecondStatusLine = new owl::TEdit(this, IDC_STATUS_LINE2, 0);
}

TCompareFilesDialog::~TCompareFilesDialog()
{
    delete FirstStatusLine;
    delete SecondStatusLine;
}

void TCompareFilesDialog::Ok(owl::RTMessage msg)
{
    // The callback refers to this dialog and msg without copying them, so both must still exist
    // when it is called.
    RunComparison({*FirstStatusLine, *SecondStatusLine, [this, &msg] { Complete(msg); }}, msg);
}

void TCompareFilesDialog::Cancel(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    TDialog::Cancel(msg);
}
