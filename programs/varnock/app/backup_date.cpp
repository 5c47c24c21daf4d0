// The date and time of the backup set found in the backup directory: the last-write time of
// its marker file, the listing of the Windows directory.
#include "dos.h"
#include "globals.h"
#include "main_window.h"

#include <cstdio>

void TMainWindow::UpdateBackupDate()
{
    CutAtBackslashDot(BackupDirectory);
    char path[kPathBufferSize];
    dos::FILE* file =
        BuildPath(path, BackupDirectory, "\\windir.vrb") ? dos::fopen(path, "rt") : nullptr;
    if (!file) {
        BackupDateText->SetText("No backup found");
        return;
    }
    unsigned date, time;
    if (dos::_dos_getftime(dos::fileno(file), &date, &time) != 0) {
        dos::fclose(file);
        BackupDateText->SetText("No backup found");
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "   %u/%u/%u - %u:%02u", (date >> 5) & 0x0F, date & 0x1F,
                  1980 + (date >> 9), (time >> 11) & 0x1F, (time >> 5) & 0x3F);
    BackupDateText->SetText(text);
    dos::fclose(file);
}
