// The settings file, varnock.ini in the current directory: one line, the backup directory.
#include <cstring>

#include "dos.h"
#include "globals.h"
#include "main_window.h"

namespace {
const char kSettingsFile[] = "varnock.ini";
}

// False means that the file could not be opened, and BackupDirectory then keeps what it held. An
// empty file still counts as read.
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
    // The button reports other events through this same handler; they must not write the file.
    if (owl::NotifyCode(msg) != BN_CLICKED) return;
    bool fits = ReadBackupDirBox(BackupDirectory);
    // The cut comes before the check and the write, so the path that is tested is the one that is
    // saved.
    if (fits) CutAtBackslashDot(BackupDirectory);
    // Mode 0 asks whether the path exists, not whether it can be written to. Text that did not fit
    // is refused without asking.
    if (!fits || dos::access(BackupDirectory, 0) != 0) {
        MessageBox(HWindow, "Path not valid.", "Invalid path", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        return;
    }
    // Opening with "w" empties the file, so this waits until the path has passed; a refused path
    // leaves the saved setting as it was.
    dos::FILE* file = dos::fopen(kSettingsFile, "w");
    if (!file) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageBox(nullptr, "Can't open VARNOCK.INI", "File Error", MB_ICONHAND);
        return;
    }
    dos::fprintf(file, "%s\n", BackupDirectory);
    dos::fclose(file);
}
