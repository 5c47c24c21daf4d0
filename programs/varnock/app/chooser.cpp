// The backup-directory chooser: a simple combo box whose list holds the subdirectories of the
// directory being browsed, its parent entry and the roots of drives C and D.
#include "dos.h"
#include "globals.h"
#include "main_window.h"

#include <cstring>

// Selecting a drive reads no medium, so drives without a disk count as well.
void TMainWindow::CountDrives()
{
    unsigned remembered, current, count;
    dos::_dos_getdrive(&remembered);
    for (unsigned drive = 1; drive <= 26; ++drive) {
        dos::_dos_setdrive(drive, &count);
        dos::_dos_getdrive(&current);
        if (current == drive)
            ++DriveCount;
    }
    dos::_dos_setdrive(remembered, &count);
}

void TMainWindow::FillBackupDirBox(const char* prefix)
{
    char pattern[kPathBufferSize];
    if (BuildPath(pattern, prefix, "*.*")) {
        dos::find_t entry;
        for (unsigned found = dos::_dos_findfirst(pattern, dos::_A_SUBDIR, &entry); found == 0;
             found = dos::_dos_findnext(&entry)) {
            // Only plain directories: any other attribute bit, or an extension, leaves one out;
            // ".." stays as the way up.
            if (static_cast<unsigned char>(entry.attrib) != dos::_A_SUBDIR)
                continue;
            if (std::strchr(entry.name, '.') && !std::strstr(entry.name, ".."))
                continue;
            char path[kPathBufferSize];
            if (BuildPath(path, prefix, entry.name))
                BackupDirBox->AddString(path);
        }
    }
    if (DriveCount >= 4)
        BackupDirBox->AddString("D:\\");
    BackupDirBox->AddString("C:\\");
}

void TMainWindow::BackupDirBoxNotify(owl::RTMessage msg)
{
    switch (owl::NotifyCode(msg)) {
        case CBN_SELCHANGE:
            SelectionChanged();
            break;
        case CBN_DBLCLK:
            OpenSelectedDirectory();
            break;
        default:
            break;
    }
}

void TMainWindow::SelectionChanged()
{
    int index = BackupDirBox->GetSelIndex();
    if (index >= 0 && BackupDirBox->GetStringLen(index) < kPathBufferSize)
        BackupDirBox->GetString(BackupDirectory, index);
    UpdateBackupDate();
}

void TMainWindow::OpenSelectedDirectory()
{
    int index = BackupDirBox->GetSelIndex();
    // An entry too long for the path buffers is never taken, here or by the selection change.
    if (index < 0 || BackupDirBox->GetStringLen(index) >= kPathBufferSize)
        return;
    char entry[kPathBufferSize];
    BackupDirBox->GetString(entry, index);

    char shown[kPathBufferSize];
    char opened[kPathBufferSize];
    if (std::strstr(entry, "..")) {
        char full[kPathBufferSize];
        if (dos::_fullpath(full, entry, kPathBufferSize))
            std::strcpy(BackupDirectory, full);
        std::strcpy(shown, BackupDirectory);
        std::size_t length = std::strlen(BackupDirectory);
        if (length == 0 || BackupDirectory[length - 1] != '\\') {
            if (!BuildPath(opened, BackupDirectory, "\\"))
                return;
        } else {
            std::strcpy(opened, BackupDirectory);
        }
    } else {
        std::strcpy(shown, BackupDirectory);
        bool root = std::strcmp(entry, "C:\\") == 0 || std::strcmp(entry, "D:\\") == 0;
        if (!BuildPath(opened, entry, root ? "" : "\\"))
            return;
    }
    std::strcpy(BackupDirectory, opened);

    BackupDirBox->ClearList();
    BackupDirBox->SetText(shown);
    FillBackupDirBox(BackupDirectory);
    UpdateBackupDate();
}
