#include "main_window.h"

#include "dos.h"
#include "globals.h"
#include "interrupted_commands.h"
#include "varnock_ids.h"

#include <cstring>

const owl::TResponseTable<TMainWindow> TMainWindow::Responses = {
    {IDC_BACKUP_DIR, &TMainWindow::BackupDirBoxNotify},
    {IDC_SAVE_SETTINGS, &TMainWindow::SaveSettingsButton},
    {IDC_BACKUP, &TMainWindow::BackupButton},
    {IDC_RESTORE, &TMainWindow::RestoreButton},
    {IDC_COMPARE, &TMainWindow::CompareButton},
    {IDC_VIEW_FILES, &TMainWindow::ViewFilesButton},
    {IDC_EDIT_FILES, &TMainWindow::EditFilesButton},
    {IDC_HELP, &TMainWindow::HelpButton},
    {IDC_ABOUT, &TMainWindow::AboutButton},
    {IDC_EXIT, &TMainWindow::ExitButton},
    {IDC_OPTIMIZE_FILES, &TMainWindow::OptimizeButton},
};

TMainWindow::TMainWindow(owl::TWindowsObject* parent, LPCSTR templateName)
    : TDialog(parent, templateName)
{
    BackupDirBox = new owl::TComboBox(this, IDC_BACKUP_DIR, 0);
    BackupDateText = new owl::TEdit(this, IDC_BACKUP_DATE, 0);
}

TMainWindow::~TMainWindow()
{
    delete BackupDirBox;
    delete BackupDateText;
}

bool TMainWindow::ReadBackupDirBox(char* buffer)
{
    char text[kPathBufferSize + 1];
    if (BackupDirBox->GetText(text, sizeof text) >= kPathBufferSize)
        return false;
    std::strcpy(buffer, text);
    return true;
}

LPCSTR TMainWindow::GetClassName()
{
    return "MainWindow";
}

void TMainWindow::GetWindowClass(WNDCLASS& wc)
{
    TDialog::GetWindowClass(wc);
    wc.hIcon = LoadIcon(GetInstance(), "VARNOCKICO");
}

// The default is VARNOCK on the drive that Varnock runs from: C:\VARNOCK on the machine, and the
// machine's own drive (not the emulator's) while C: is an emulator's drive.
void TMainWindow::UseDefaultBackupDirectory()
{
    std::strcpy(BackupDirectory, "C:\\VARNOCK");
    char program[kPathBufferSize];
    if (GetModuleFileName(GetInstance(), program, kPathBufferSize) > 2 && program[1] == ':')
        BackupDirectory[0] = program[0];
}

void TMainWindow::SetupWindow()
{
    TDialog::SetupWindow();
    // What a Backup, Restore or Save Settings left half-done when the machine died is finished
    // or undone before anything is read or shown.
    RecoverInterruptedCommands();
    if (!ReadSettingsFile()) {
        // Without the settings file the rest of the set-up is skipped, but the Windows
        // directory is still needed by every command the user may run.
        GetWindowsDirectory(WindowsDirectory, kPathBufferSize);
        return;
    }
    CountDrives();
    if (dos::access(BackupDirectory, 0) != 0)
        UseDefaultBackupDirectory();
    GetWindowsDirectory(WindowsDirectory, kPathBufferSize);
    RepairOlderTornSet(BackupDirectory);

    BackupDirBox->SetText(BackupDirectory);
    char prefix[kPathBufferSize];
    if (BuildPath(prefix, BackupDirectory, "\\"))
        FillBackupDirBox(prefix);
    UpdateBackupDate();
}
