// The settings file, varnock.ini in the current directory: one line, the backup directory.
#include <cstring>

#include "dos.h"
#include "globals.h"
#include "main_window.h"

namespace {
const char kSettingsFile[] = "varnock.ini";
// Save Settings writes the new file whole under this name first; only then does it take the
// settings file's name, so a machine that dies half-way still has the previous settings.
const char kSettingsHolding[] = "varnock.$$$";
}

bool TMainWindow::ReadSettingsFile() {
    dos::FILE* file = dos::fopen(kSettingsFile, "r");
    if (!file) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageBox(nullptr,
                   "Can't open VARNOCK.INI.\n Make sure this file is in the directory where you installed Varnock. "
                   "Exit and re-install Varnock or type the path you want Varnock to use and press the save setting "
                   "button,.",
                   "File Error", MB_ICONHAND);
        return false;
    }
    // Only the first word counts; an empty file leaves the backup directory empty.
    if (dos::fscanf_word(file, BackupDirectory, kPathBufferSize) != 1) BackupDirectory[0] = 0;
    dos::fclose(file);
    return true;
}

void TMainWindow::SaveSettingsButton(owl::RTMessage msg) {
    if (owl::NotifyCode(msg) != BN_CLICKED) return;
    bool fits = ReadBackupDirBox(BackupDirectory);
    if (fits) CutAtBackslashDot(BackupDirectory);
    if (!fits || dos::access(BackupDirectory, 0) != 0) {
        MessageBox(HWindow, "Path not valid.", "Invalid path", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        return;
    }
    dos::FILE* file = dos::fopen(kSettingsHolding, "w");
    if (!file) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageBox(nullptr, "Can't open VARNOCK.INI", "File Error", MB_ICONHAND);
        return;
    }
    bool written = dos::fprintf(file, "%s\n", BackupDirectory) >= 0 && dos::fflush(file) == 0 &&
                   dos::_commit(dos::fileno(file)) == 0;
    written = dos::fclose(file) == 0 && written;
    if (!written || dos::_rename_over(kSettingsHolding, kSettingsFile) != 0) {
        dos::remove(kSettingsHolding);
        MessageBeep(MB_ICONEXCLAMATION);
        MessageBox(nullptr, "Can't write VARNOCK.INI", "File Error", MB_ICONHAND);
    }
}

void DiscardSettingsHolding() { dos::remove(kSettingsHolding); }
