// The main window: a modeless dialog from the template MAINWNDW with the backup-directory
// chooser, the date of the backup found and one push button per command.
#pragma once

#include "owl/controls.h"
#include "owl/dialog.h"
#include "owl/response_table.h"

class TMainWindow : public owl::TDialog {
public:
    using Base = owl::TDialog;
    TMainWindow(owl::TWindowsObject* parent, LPCSTR templateName);
    ~TMainWindow() override;

    owl::TComboBox* BackupDirBox;
    owl::TEdit* BackupDateText;

    void UpdateBackupDate();
    // Reads the chooser's text into a buffer of kPathBufferSize bytes. False, with the buffer
    // untouched, when the text is longer than 99 characters: its first 99 may name another
    // folder that exists, and a command must not act on that one.
    bool ReadBackupDirBox(char* buffer);

protected:
    LPCSTR GetClassName() override;
    void GetWindowClass(WNDCLASS& wc) override;
    void SetupWindow() override;

private:
    void BackupDirBoxNotify(owl::RTMessage msg);
    void SaveSettingsButton(owl::RTMessage msg);
    void BackupButton(owl::RTMessage msg);
    void RestoreButton(owl::RTMessage msg);
    void CompareButton(owl::RTMessage msg);
    void ViewFilesButton(owl::RTMessage msg);
    void EditFilesButton(owl::RTMessage msg);
    void HelpButton(owl::RTMessage msg);
    void AboutButton(owl::RTMessage msg);
    void ExitButton(owl::RTMessage msg);
    void OptimizeButton(owl::RTMessage msg);

    // The chooser (combo box 209).
    void CountDrives();
    void UseDefaultBackupDirectory();
    void FillBackupDirBox(const char* prefix);
    void SelectionChanged();
    void OpenSelectedDirectory();
    // The settings file.
    bool ReadSettingsFile();

    DECLARE_RESPONSE_TABLE(TMainWindow)
};
