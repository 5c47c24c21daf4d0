/*
 * Lists the *.vrc files of one directory in a combo box and starts Notepad on the chosen one.
 * ViewerPath carries the directory in and the choice out: the caller sets it before the dialog
 * opens, SetupWindow builds the search pattern from it, and OpenChosenFile overwrites it with the
 * text of the box. A double-click and OK both go through OpenChosenFile, but only OK closes the
 * dialog afterwards.
 */
#include "list_files_dialog.h"

#include "backup_set.h"
#include "dos.h"
#include "varnock_ids.h"

#include <cstdio>
#include <cstring>

char ViewerPath[kPathBufferSize];
int16_t NoCompareFilesFlag;

const owl::TResponseTable<TListFilesDialog> TListFilesDialog::Responses = {
    {IDC_COMPARE_FILES, &TListFilesDialog::FileListNotify},
};

TListFilesDialog::TListFilesDialog(owl::TWindowsObject* parent, LPCSTR resourceName)
    : TDialog(parent, resourceName)
{
    FileList = new owl::TComboBox(this, IDC_COMPARE_FILES, 0);
}

TListFilesDialog::~TListFilesDialog()
{
    delete FileList;
}

void TListFilesDialog::SetupWindow()
{
    TDialog::SetupWindow();
    // The flag is global and outlives the dialog, so a result from an earlier opening has to be
    // cleared.
    NoCompareFilesFlag = 0;
    CutAtBackslashDot(ViewerPath);
    // The box starts with the bare directory. OK without a choice therefore reads back something
    // like "c:\backup", which fails the .VRC test.
    FileList->SetText(ViewerPath);

    char pattern[kPathBufferSize];
    dos::find_t found;
    if (!BuildPath(pattern, ViewerPath, "\\*.vrc")) {
        // Not the same as a directory without reports: say so.
        ShowPathTooLong();
        NoCompareFilesFlag = 1;
        return;
    }
    if (dos::_dos_findfirst(pattern, dos::_A_NORMAL, &found) != 0) {
        NoCompareFilesFlag = 1;
        return;
    }
    do {
        char entry[kPathBufferSize];
        // The size of found.name already counts the terminator; the extra byte is for the
        // backslash.
        char name[sizeof found.name + 1];
        std::snprintf(name, sizeof name, "\\%s", found.name);
        // An entry that would not fit is left out rather than cut.
        if (BuildPath(entry, ViewerPath, name))
            FileList->AddString(entry);
    } while (dos::_dos_findnext(&found) == 0);
}

bool TListFilesDialog::OpenChosenFile()
{
    FileList->GetText(ViewerPath, kPathBufferSize);
    // The test is the program's own: case-sensitive, anywhere in the text.
    if (!std::strstr(ViewerPath, ".VRC")) {
        MessageBox(HWindow,
                   "The selected file is not an Varnock compare (.VRC) file.  Click on a filename "
                   "in the list box to "
                   "select it, then click on the VIEW FILE button.",
                   "Not VRC file", MB_OK);
        return false;
    }
    // The list is empty in this case, so a text that got past the .VRC test was typed in, not
    // picked.
    if (NoCompareFilesFlag) {
        MessageBox(HWindow,
                   "No .VRC (Varnock Compare) files found in this directory, ensure that you have "
                   "selected a "
                   "directory from the main window that contains compare files.\n Also, ensure any "
                   "COMPARE files you "
                   "have saved/renamed have retained the .VRC extension, or Varnock will be unable "
                   "to find them.",
                   ".VRC files not found", MB_TASKMODAL);
        ShutDownWindow();
        return false;
    }
    char notepad[kPathBufferSize];
    if (!BuildPath(notepad, WindowsDirectory, "\\notepad.exe") || dos::access(notepad, 0) != 0) {
        MessageBox(HWindow, "Unable to find NOTEPAD.EXE, can't edit file.", "File error",
                   MB_ICONEXCLAMATION);
        return false;
    }
    // Room for the longest Windows directory and chosen text: nothing is ever cut.
    char commandLine[2 * kPathBufferSize + 16];
    std::snprintf(commandLine, sizeof commandLine, "%s %s", notepad, ViewerPath);
    WinExec(commandLine, SW_SHOWMAXIMIZED);
    return true;
}

void TListFilesDialog::FileListNotify(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != CBN_DBLCLK)
        return;
    // The result is not needed: the dialog stays open, and another file can be opened from it.
    OpenChosenFile();
}

void TListFilesDialog::Ok(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    if (OpenChosenFile())
        TDialog::Ok(msg);
}

void TListFilesDialog::Cancel(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    TDialog::Cancel(msg);
}
