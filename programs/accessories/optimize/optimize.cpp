// OPTIMIZE.EXE: the configuration optimizer. It looks through WIN.INI and SYSTEM.INI of the
// Windows directory for lines that a section holds more than once and for empty sections,
// lists them, and removes them only when the person presses Clean files. Every line it does not
// remove stays byte for byte, line end included, and so does everything from a Ctrl-Z on; a
// file whose line ends it cannot tell apart it leaves alone. The previous files are kept as
// WIN.OBK and SYSTEM.OBK, names that belong to the optimizer alone.
#include "ini_cleanup.h"
#include "ini_files.h"
#include "optimize_ids.h"
#include "text_file.h"
#include "windows.h"

#include <cstdio>
#include <string>
#include <vector>

static const char kCaption[] = "Configuration Optimizer";

// One file that the optimizer looks at: as it was read, and what it found there.
struct TExamined {
    // The bare name, for the list and the messages; `path` is what the file is opened by.
    const char* name;
    std::string path;
    // The bytes as read at the start. CleanFiles compares the file with them again and hands them
    // on as the backup's contents.
    std::string text;
    TIniText ini;
    // Stays empty for a file whose lines could not be told apart, which is how CleanFiles comes to
    // pass it over.
    std::vector<TFinding> findings;
};

static TExamined g_files[] = {{"WIN.INI", "", "", {}, {}}, {"SYSTEM.INI", "", "", {}, {}}};

// Fills g_files for the window. A file that cannot be read ends the whole run, even if the other
// one could be; a file with untold line ends is only reported, and the loop goes on to the next.
static bool ExamineFiles()
{
    char windowsDirectory[128];
    char text[300];
    GetWindowsDirectory(windowsDirectory, sizeof windowsDirectory);
    for (TExamined& file : g_files) {
        file.path = std::string(windowsDirectory) + "\\" + file.name;
        if (ReadFileBytes(file.path.c_str(), file.text) != ReadResult::Read) {
            std::snprintf(text, sizeof text,
                          "%s cannot be read. The optimizer has changed nothing.",
                          file.path.c_str());
            MessageBox(NULL, text, kCaption, MB_OK | MB_ICONSTOP);
            return false;
        }
        file.ini = SplitIniText(file.text);
        if (!file.ini.linesTold) {
            // Cleaning it would mean guessing where its lines end.
            std::snprintf(text, sizeof text,
                          "%s has a carriage return that does not end a line the way the rest of "
                          "the file's lines "
                          "end. The optimizer cannot tell its lines apart and leaves it as it is.",
                          file.path.c_str());
            MessageBox(NULL, text, kCaption, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        file.findings = FindRedundantLines(file.ini);
    }
    return true;
}

static const char* Plural(int count, const char* one, const char* many)
{
    return count == 1 ? one : many;
}

// Fills the list and the summary from g_files, so ExamineFiles must have run before. An empty
// section counts once, however many empty lines go with it.
static void ShowFindings(HWND dialog)
{
    char text[300];
    int repeated = 0, empty = 0;
    for (const TExamined& file : g_files) {
        for (const TFinding& finding : file.findings) {
            std::string entry = DescribeFinding(file.name, file.ini, finding);
            SendDlgItemMessage(dialog, IDC_FINDINGS, LB_ADDSTRING, 0, (LPARAM)entry.c_str());
            if (finding.kind == TFindingKind::EmptySection)
                ++empty;
            else
                ++repeated;
        }
    }
    if (repeated + empty == 0) {
        SetDlgItemText(dialog, IDC_SUMMARY,
                       "WIN.INI and SYSTEM.INI hold no repeated lines and no empty sections. There "
                       "is nothing to clean.");
        // With the button off, CleanFiles is not started with an empty list of replacements.
        EnableWindow(GetDlgItem(dialog, IDC_CLEAN), FALSE);
        SetDlgItemText(dialog, IDCANCEL, "Close");
        return;
    }
    // A kind that was not found keeps its text empty and drops out of the sentence. Two repeats
    // and one empty section give "Found 2 repeated lines and 1 empty section. Clean files removes
    // them"; a single repeat gives "Found 1 repeated line. Clean files removes it".
    char repeatedText[40] = "", emptyText[40] = "";
    if (repeated)
        std::snprintf(repeatedText, sizeof repeatedText, "%d repeated %s", repeated,
                      Plural(repeated, "line", "lines"));
    if (empty)
        std::snprintf(emptyText, sizeof emptyText, "%d empty %s", empty,
                      Plural(empty, "section", "sections"));
    std::snprintf(text, sizeof text,
                  "Found %s%s%s. Clean files removes %s and keeps the previous version of each "
                  "file it changes as a "
                  ".%s file; Cancel leaves the files as they are.",
                  repeatedText, repeated && empty ? " and " : "", emptyText,
                  repeated + empty == 1 ? "it" : "them", kOptimizerBackupExtension);
    SetDlgItemText(dialog, IDC_SUMMARY, text);
}

// Cleans the files as they were shown, unless one has changed since: then the findings may
// no longer fit it.
static bool CleanFiles(HWND dialog)
{
    // Nothing is written while this list is being built, so a change noticed in the second file
    // also leaves the first one untouched.
    std::vector<TIniReplacement> replacements;
    std::string cleaned, kept, failure, now;
    char text[900];
    for (const TExamined& file : g_files) {
        if (file.findings.empty())
            continue;
        // The whole contents are compared, not a date or a size: the findings are line numbers,
        // and in a changed file they could remove other lines.
        if (ReadFileBytes(file.path.c_str(), now) != ReadResult::Read || now != file.text) {
            std::snprintf(
                text, sizeof text,
                "%s has changed since the optimizer looked at it. Nothing was cleaned; start the "
                "optimizer again.",
                file.path.c_str());
            MessageBox(dialog, text, kCaption, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // The old bytes come from file.text, which the test above has just found equal to the file
        // on the disk.
        replacements.push_back(
            {file.path, file.text, JoinIniText(RemoveFindings(file.ini, file.findings))});
        // Both lists grow together, so the names of the files and of their backup copies come in
        // the same order in the closing message.
        if (!cleaned.empty()) {
            cleaned += " and ";
            kept += " and ";
        }
        cleaned += file.name;
        kept += WithExtension(file.path, kOptimizerBackupExtension);
    }
    switch (ReplaceIniFiles(replacements, &failure)) {
        case TReplaceOutcome::Replaced:
            break;
        case TReplaceOutcome::Unchanged:
            std::snprintf(
                text, sizeof text,
                "The files could not be cleaned: %s\nWIN.INI and SYSTEM.INI are as they were.",
                failure.c_str());
            MessageBox(dialog, text, kCaption, MB_OK | MB_ICONSTOP);
            return false;
        // The result is false here too, although the new versions are written: the window stays
        // open, as after a failure.
        case TReplaceOutcome::Pending:
            std::snprintf(
                text, sizeof text,
                "The cleaned files are written, but %s could not take its new version yet: it "
                "keeps its previous "
                "version until Windows next starts, which puts the cleaned version in place.",
                failure.c_str());
            MessageBox(dialog, text, kCaption, MB_OK | MB_ICONSTOP);
            return false;
    }
    // With both files changed this reads "WIN.INI and SYSTEM.INI cleaned. The previous versions
    // are kept as", followed by the two backup paths.
    std::snprintf(text, sizeof text, "%s cleaned. The previous %s kept as %s.", cleaned.c_str(),
                  replacements.size() == 1 ? "version is" : "versions are", kept.c_str());
    MessageBox(dialog, text, kCaption, MB_OK | MB_ICONINFORMATION);
    return true;
}

// The dialog is modeless, made by CreateDialog, so it is destroyed rather than ended with
// EndDialog, and the message loop needs the quit message to stop.
static void Close(HWND dialog)
{
    DestroyWindow(dialog);
    PostQuitMessage(0);
}

BOOL CALLBACK OptimizeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_INITDIALOG:
            ShowFindings(dialog);
            return TRUE;
        case WM_COMMAND:
            // The window closes only after a complete cleaning; otherwise it stays with its list,
            // and the person can still cancel.
            if (wParam == IDC_CLEAN) {
                if (CleanFiles(dialog))
                    Close(dialog);
            } else if (wParam == IDCANCEL) {
                Close(dialog);
            }
            return TRUE;
    }
    return FALSE;
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                 int show)
{
    MSG msg;
    HWND dialog;

    // This must come before CreateDialog, which sends WM_INITDIALOG before it returns:
    // ShowFindings reads g_files at that moment.
    if (!ExamineFiles())
        return 1;
    if ((dialog = CreateDialog(instance, "OPTIMIZER", NULL, OptimizeProc)) == NULL)
        return 1;
    ShowWindow(dialog, show);
    while (GetMessage(&msg, NULL, 0, 0)) {
        // IsDialogMessage gives the dialog its keys, such as Tab, and Escape as IDCANCEL. IsWindow
        // is asked first because Close destroys the window while the loop still runs on to
        // WM_QUIT.
        if (!IsWindow(dialog) || !IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return (int)msg.wParam;
}
