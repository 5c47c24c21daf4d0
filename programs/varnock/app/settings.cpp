// The settings file, varnock.ini in the current directory: one line, the backup directory.
#include "backup_set.h"
#include "dos.h"
#include "file_replace.h"
#include "globals.h"
#include "main_window.h"

#include <cstring>

namespace {
const char kSettingsFile[] = "varnock.ini";

void ShowCannot(const char* text)
{
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(nullptr, text, "File Error", MB_ICONHAND);
}
}  // namespace

bool TMainWindow::ReadSettingsFile()
{
    dos::FILE* file = dos::fopen(kSettingsFile, "r");
    if (!file) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageBox(nullptr,
                   "Can't open VARNOCK.INI.\n Make sure this file is in the directory where you "
                   "installed Varnock. "
                   "Exit and re-install Varnock or type the path you want Varnock to use and press "
                   "the save setting "
                   "button,.",
                   "File Error", MB_ICONHAND);
        return false;
    }
    // Only the first word counts; an empty file leaves the backup directory empty.
    if (dos::fscanf_word(file, BackupDirectory, kPathBufferSize) != 1)
        BackupDirectory[0] = 0;
    dos::fclose(file);
    return true;
}

void TMainWindow::SaveSettingsButton(owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    bool fits = ReadBackupDirBox(BackupDirectory);
    if (fits)
        CutAtBackslashDot(BackupDirectory);
    if (!fits || dos::access(BackupDirectory, 0) != 0) {
        MessageBox(HWindow, "Path not valid.", "Invalid path",
                   MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        return;
    }
    // The new file is written whole under a name of its own and takes the settings file's name
    // in one rename, so a machine that dies half-way still has the previous settings. A file
    // that no new one may replace (read-only) could not have been opened for writing.
    dos::FileReplacement settings;
    const std::string holding =
        CanBeReplaced(kSettingsFile) ? settings.Add(kSettingsFile) : std::string();
    dos::FILE* file =
        !holding.empty() && settings.Begin() ? dos::fopen(holding.c_str(), "w") : nullptr;
    if (!file) {
        settings.Abandon();
        ShowCannot("Can't open VARNOCK.INI");
        return;
    }
    bool written = dos::fprintf(file, "%s\n", BackupDirectory) >= 0 && dos::fflush(file) == 0 &&
                   dos::_commit(dos::fileno(file)) == 0;
    written = dos::fclose(file) == 0 && written;
    if (!written || !settings.Commit() || !settings.Finish()) {
        settings.Abandon();
        ShowCannot("Can't write VARNOCK.INI");
    }
}
