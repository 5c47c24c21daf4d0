// The View/Edit Compare Files dialog (template LISTFILESDLG): the compare files of the backup
// directory in a simple combo box; a double-click or VIEW FILE opens the chosen one in Notepad.
#pragma once

#include "globals.h"
#include "owl/controls.h"
#include "owl/dialog.h"
#include "owl/response_table.h"

#include <cstdint>

// The directory to list, then the text chosen in the dialog.
extern char ViewerPath[kPathBufferSize];
// Set when the dialog's listing found no compare file.
extern int16_t NoCompareFilesFlag;

class TListFilesDialog : public owl::TDialog {
public:
    using Base = owl::TDialog;
    TListFilesDialog(owl::TWindowsObject* parent, LPCSTR resourceName);
    ~TListFilesDialog() override;

    void Ok(owl::RTMessage msg) override;
    void Cancel(owl::RTMessage msg) override;

protected:
    void SetupWindow() override;

private:
    void FileListNotify(owl::RTMessage msg);
    // Starts Notepad on the chosen text; false when it was not started and the dialog stays.
    bool OpenChosenFile();

    owl::TComboBox* FileList;

    DECLARE_RESPONSE_TABLE(TListFilesDialog)
};
