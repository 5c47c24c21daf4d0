#include "description_dialog.h"

#include <cstring>

#include "compare_globals.h"
#include "dos.h"
#include "globals.h"
#include "varnock_ids.h"

TDescriptionDialog::TDescriptionDialog(owl::TWindowsObject* parent, LPCSTR resourceName)
    : TDialog(parent, resourceName) {
    DescriptionEdit = new owl::TEdit(this, IDC_DESCRIPTION, 0);
    FileNameEdit = new owl::TEdit(this, IDC_COMPARE_NAME, 0);
}

TDescriptionDialog::~TDescriptionDialog() {
    delete DescriptionEdit;
    delete FileNameEdit;
}

void TDescriptionDialog::Ok(owl::RTMessage msg) {
    if (owl::NotifyCode(msg) != BN_CLICKED) return;
    DescriptionEdit->GetText(CompareDescription, kDescriptionTaken);
    FileNameEdit->GetText(CompareFileName, kFileNameBufferSize);
    if (std::strlen(CompareFileName) > kFileNameLongest) {
        MessageBox(HWindow, "Filename must be 8 characters or less!", "Filename error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    char path[kPathBufferSize];
    bool fits = BuildComparePath(path);
    if (fits && dos::access(path, 0) == 0 &&
        MessageBox(HWindow, "Filename already exists! Overwrite file?", path, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    // Creating the file is the only test of the name: whatever DOS refuses is refused here.
    dos::FILE* test = fits ? dos::fopen(path, "wt") : nullptr;
    if (!test) {
        MessageBeep(MB_ICONASTERISK);
        MessageBox(HWindow, "Invalid Filename, or invalid path.", "File error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        return;
    }
    dos::fclose(test);
    dos::remove(path);
    TDialog::Ok(msg);
}

void TDescriptionDialog::Cancel(owl::RTMessage msg) {
    if (owl::NotifyCode(msg) != BN_CLICKED) return;
    TDialog::Cancel(msg);
}
