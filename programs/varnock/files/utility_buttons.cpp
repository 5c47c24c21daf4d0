// The main window's commands that leave the backup set and the compare files alone: Edit
// files, Help, About, EXIT and Optimize files.
#include "dos.h"
#include "globals.h"
#include "main_window.h"
#include "owl/application.h"
#include "utility_dialogs.h"

#include <cstring>

void TMainWindow::EditFilesButton(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    char systemDirectory[kPathBufferSize], editor[kPathBufferSize];
    GetSystemDirectory(systemDirectory, kPathBufferSize);
    // The file is looked for only when its path fitted the buffer. A path that is too long ends in
    // the same message as a missing SYSEDIT.EXE.
    if (BuildPath(editor, systemDirectory, "\\sysedit.exe") && dos::access(editor, 0) == 0) {
        WinExec(editor, SW_SHOWMAXIMIZED);
        return;
    }
    MessageBox(nullptr,
               "Can't find SYSEDIT.EXE!\n This file normally resides in your WINDOWS\\SYSTEM "
               "directory.\nIf SYSEDIT.EXE "
               "has been deleted from your hard drive you will have to use NOTEPAD.EXE to edit "
               "your configuration files.",
               "File error", MB_TASKMODAL | MB_ICONEXCLAMATION);
}

void TMainWindow::HelpButton(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    WinHelp(HWindow, "varnockh.hlp", HELP_CONTENTS, 0);
}

void TMainWindow::AboutButton(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    GetApplication()->ExecDialog(new TAboutDialog(this, "AboutDlg"));
}

void TMainWindow::ExitButton(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    // Nothing is closed here; the program ends only if TExitDialog's OK posts the quit message.
    GetApplication()->ExecDialog(new TExitDialog(this, "ExitDlg"));
}

void TMainWindow::OptimizeButton(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    // ExecDialog returns once the dialog is closed, and any result but IDOK leaves the optimizer
    // unstarted. The name has no directory, so WinExec looks for it along the usual Windows search
    // path.
    if (GetApplication()->ExecDialog(new TOptimizeDialog(this, "Optimize")) == IDOK)
        WinExec("optimize.exe", SW_SHOW);
}
