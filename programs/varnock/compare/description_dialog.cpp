#include "description_dialog.h"

#include "backup_set.h"
#include "compare_globals.h"
#include "dos.h"
#include "globals.h"
#include "varnock_ids.h"

#include <cstring>

TDescriptionDialog::TDescriptionDialog(owl::TWindowsObject* parent, LPCSTR resourceName)
    : TDialog(parent, resourceName)
{
    DescriptionEdit = new owl::TEdit(this, IDC_DESCRIPTION, 0);
    FileNameEdit = new owl::TEdit(this, IDC_COMPARE_NAME, 0);
}

TDescriptionDialog::~TDescriptionDialog()
{
    delete DescriptionEdit;
    delete FileNameEdit;
}

void TDescriptionDialog::Ok(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    DescriptionEdit->GetText(CompareDescription, kDescriptionTaken);
    FileNameEdit->GetText(CompareFileName, kFileNameBufferSize);
    if (std::strlen(CompareFileName) > kFileNameLongest) {
        MessageBox(HWindow, "Filename must be 8 characters or less!", "Filename error",
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    char path[kPathBufferSize];
    if (!BuildComparePath(path)) {
        ShowPathTooLong();
        return;
    }
    const bool exists = dos::access(path, 0) == 0;
    if (exists && MessageBox(HWindow, "Filename already exists! Overwrite file?", path,
                             MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    // The only test of the name: whatever DOS refuses to create is refused here. A report that
    // is there is not touched: the run's new one takes its place only once it is whole, so a
    // report the run cannot replace (read-only, say) is refused now, as a file that cannot be
    // created is.
    bool usable;
    if (exists) {
        usable = CanBeReplaced(path);
    } else {
        dos::FILE* test = dos::fopen(path, "wt");
        usable = test != nullptr;
        if (test) {
            dos::fclose(test);
            dos::remove(path);
        }
    }
    if (!usable) {
        MessageBeep(MB_ICONASTERISK);
        MessageBox(HWindow, "Invalid Filename, or invalid path.", "File error",
                   MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        return;
    }
    TDialog::Ok(msg);
}

void TDescriptionDialog::Cancel(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    TDialog::Cancel(msg);
}
