// The comparison run: the Compare files dialog's OK. It checks that every file it needs is
// there, writes the compare file pass by pass (each configuration file against its copy in the
// backup set, both ways, then the two directory sections), and opens it in Notepad.
#include "run_comparison.h"

#include "backup_set.h"
#include "compare_globals.h"
#include "comparison.h"
#include "file_replace.h"
#include "globals.h"
#include "report_texts.h"

#include <cstdio>
#include <cstring>

namespace {

// The same index, 0 to 3, picks a row of kConfigFiles and the matching entries of currentPaths,
// copyPaths and sameTime, so the four must keep one order.
constexpr int kConfigFileCount = 4;

// One configuration file's section of the report.
struct TConfigFile {
    const char* currentName;  // appended to its directory
    const char* copyName;     // appended to the backup directory
    // The character that opens a section heading in this kind of file: ':' for the labels of a
    // batch file, '[' for the others. Both passes hand it to CompareLines.
    char headingPrefix;
    // Shown by CompareConfigFile, except for row 0, whose text RunComparison shows before the loop
    // starts.
    const char* forwardStatus;
    // Shown between the two passes, so it does not appear for a file whose time equals that of its
    // copy.
    const char* reverseStatus;
    const char* title;
    const char* reverseTitle;
    const char* reverseNote;
};

// The rows stand in the order of the report's sections. Row 0 has to stay the first one written,
// because WriteSectionStart puts the report's introduction there.
constexpr TConfigFile kConfigFiles[kConfigFileCount] = {
    {"\\autoexec.bat", kAutoexecCopy, ':', "comparing autoexec.bat file",
     "Comparing autoexec.vrb file", "Comparison of AUTOEXEC.BAT and AUTOEXEC.VRB\n",
     "Lines in AUTOEXEC.VRB not found in AUTOEXEC.BAT\n",
     "Lines below were either CHANGED or DELETED since the last file back up.\n"},
    {"\\config.sys", kConfigCopy, '[', "Comparing config.sys file", "Comparing config.vrb file",
     "File comparison of CONFIG.SYS and CONFIG.VRB\n",
     "Lines in CONFIG.VRB not found in CONFIG.SYS\n",
     "Lines below were either CHANGED or DELETED since the last back up.\n"},
    {"\\win.ini", kWinIniCopy, '[', "Comparing win.ini file", "Comparing win.vrb file",
     "File comparison of WIN.INI and WIN.VRB\n", "Lines in WIN.VRB not found in WIN.INI\n",
     "Lines below were either CHANGED or DELETED since the last back up.\n"},
    // The trailing space of this reverse title is the program's own.
    {"\\system.ini", kSystemIniCopy, '[', "Comparing system.ini file", "Comparing system.vrb file",
     "File comparison of SYSTEM.INI and SYSTEM.VRB\n",
     "Lines in SYSTEM.VRB not found in SYSTEM.INI \n",
     "Lines below were either CHANGED or DELETED since the last back up.\n"},
};

// The files that must be there before anything is written, in the order they are checked.
struct TPresenceCheck {
    const char* path;
    const char* text;
};

void SetStatus(owl::TEdit& line, const char* text)
{
    line.SetText(text);
}

// Writes the section's opening: the report's header before the first section, a separator
// before the others, then the rule line and the title.
void WriteSectionStart(dos::FILE* report, int section, const TConfigFile& file)
{
    if (section == 0) {
        dos::fputs(kReportIntroduction, report);
        dos::fputs(CompareDescription, report);
        dos::fputs(kReportExplanation, report);
    } else {
        dos::fputs(kSectionSeparator, report);
    }
    dos::fputs(kRuleLine, report);
    dos::fputs(file.title, report);
}

// One pass over `readPath` against the lines of `tablePath`, appended to the report after
// the texts `before` wrote.
template <class WriteBefore>
int RunPass(TComparisonRun& run, const char* tablePath, const char* readPath, char headingPrefix,
            WriteBefore before)
{
    // The table is filled before either stream is opened, so a failure here has nothing to close.
    if (int status = LoadLineTable(run.table, tablePath); status != kRunOk)
        return run.Fail(status, tablePath);
    // Append mode keeps what the earlier passes wrote; "wt" would wipe it. The stream is on
    // writingPath, but a failure names reportPath, the file the user knows.
    dos::FILE* report = dos::fopen(run.writingPath, "a+");
    if (!report)
        return run.Fail(kCannotWrite, run.reportPath);
    dos::FILE* file = dos::fopen(readPath, "rt");
    if (!file) {
        dos::fclose(report);
        return run.Fail(kCannotRead, readPath);
    }
    // The headings are written only once both files are open, so a pass that cannot start adds
    // nothing to the report.
    before(report);
    CompareLines(run.table, file, report, headingPrefix);
    // A read error ends the reading just as the end of the file does, so the stream's error flag
    // tells them apart. It has to be taken before fclose, after which the stream is gone.
    bool unreadable = dos::ferror(file) != 0;
    dos::fclose(file);
    // Closing comes before the read result is looked at, so the report is closed either way; when
    // both went wrong, the write failure is the one reported.
    if (CloseWritten(report) != kRunOk)
        return run.Fail(kCannotWrite, run.reportPath);
    return unreadable ? run.Fail(kCannotRead, readPath) : kRunOk;
}

// Writes one section, either as a note that the times are equal or as two passes with the roles of
// the files swapped. If "files=30" in the copy is now "files=40", the first pass looks for
// "files=40" among the copy's lines and reports it, and the second looks for "files=30" among the
// current lines and reports that.
int CompareConfigFile(TComparisonRun& run, int section, const char* currentPath,
                      const char* copyPath, int sameTime)
{
    const TConfigFile& file = kConfigFiles[section];
    if (section != 0)
        SetStatus(run.statusLine, file.forwardStatus);
    if (sameTime) {
        // Not written since the backup: no line is compared, whatever the lines hold.
        dos::FILE* report = dos::fopen(run.writingPath, "a+");
        if (!report)
            return run.Fail(kCannotWrite, run.reportPath);
        WriteSectionStart(report, section, file);
        dos::fputs(kSameTimeNote, report);
        return CloseWritten(report) == kRunOk ? kRunOk : run.Fail(kCannotWrite, run.reportPath);
    }
    // The copy fills the table and the current file is read against it, so what comes out are
    // lines the backup does not have.
    int status = RunPass(run, copyPath, currentPath, file.headingPrefix, [&](dos::FILE* report) {
        WriteSectionStart(report, section, file);
        dos::fputs(kAddedNote, report);
        dos::fputs(kPassDivider, report);
    });
    if (status != kRunOk)
        return status;
    SetStatus(run.statusLine, file.reverseStatus);
    // The table is loaded afresh from the current file, and the lines of the copy are now the ones
    // looked up.
    return RunPass(run, currentPath, copyPath, file.headingPrefix, [&](dos::FILE* report) {
        dos::fputs(kPassDivider, report);
        dos::fputs(file.reverseTitle, report);
        dos::fputs(file.reverseNote, report);
        dos::fputs(kPassDivider, report);
    });
}

// The whole report on the disk before it takes the report's name.
bool CommitReport(const char* path)
{
    // The passes have closed their streams, so the file is opened once more to get a handle for
    // _commit. Append mode leaves its contents alone.
    dos::FILE* report = dos::fopen(path, "a+");
    if (!report)
        return false;
    bool committed = dos::_commit(dos::fileno(report)) == 0;
    // fclose stands first so that it runs even when the commit failed; behind "committed &&" it
    // would be skipped and the stream would stay open.
    return dos::fclose(report) == 0 && committed;
}

// Picks the message by status: kNoMemory needs no path, kCannotWrite names the report, and any
// other status is told as a failure to read `path`.
void ShowRunFailure(int status, const char* path)
{
    char text[400];
    if (status == kNoMemory) {
        MessageBox(nullptr, "Not enough memory", "Out of Memory",
                   MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        return;
    }
    MessageBeep(MB_ICONASTERISK);
    if (status == kCannotWrite) {
        std::snprintf(text, sizeof text,
                      "Couldn't write the COMPARE file %s\n \n The disk may be full, or the file "
                      "may be read-only. "
                      "The COMPARE file is not complete and has been removed.",
                      path);
        MessageBox(nullptr, text, "File error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    } else {
        std::snprintf(text, sizeof text,
                      "Couldn't read %s\n \n The file was there when the comparison started. "
                      "The COMPARE file is not complete and has been removed.",
                      path);
        MessageBox(nullptr, text, "File Error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    }
}

}  // namespace

// Works in stages: build every path, check that the files exist, compare the file times, write the
// sections under a temporary name, then swap the report into place. A failure before the
// replacement is begun returns with nothing written; a later one up to the swap goes through
// Abandon.
void RunComparison(const TComparisonDisplay& display, owl::RTMessage msg)
{
    if (owl::NotifyCode(msg) != BN_CLICKED)
        return;
    // Changes the shared BackupDirectory in place, and has to come before the copies' paths are
    // built from it.
    CutAtBackslashDot(BackupDirectory);

    char currentPaths[kConfigFileCount][kPathBufferSize],
        copyPaths[kConfigFileCount][kPathBufferSize];
    char windowsListing[kPathBufferSize], systemListing[kPathBufferSize];
    char windowsPattern[kPathBufferSize], systemPattern[kPathBufferSize];
    std::strcpy(currentPaths[0], "c:\\autoexec.bat");
    std::strcpy(currentPaths[1], "c:\\config.sys");
    // The chain stops at the first path that does not fit and leaves the later buffers unfilled,
    // which is why nothing may read them before the test of `fits` below.
    bool fits = BuildPath(currentPaths[2], WindowsDirectory, kConfigFiles[2].currentName) &&
                BuildPath(currentPaths[3], WindowsDirectory, kConfigFiles[3].currentName) &&
                BuildPath(windowsPattern, WindowsDirectory, "\\*.*") &&
                BuildPath(systemPattern, WindowsDirectory, "\\system\\*.*");
    // BuildPath stands to the left of && so that it is called for every row, while one failure
    // still keeps `fits` false.
    for (int i = 0; i < kConfigFileCount; ++i)
        fits = BuildPath(copyPaths[i], BackupDirectory, kConfigFiles[i].copyName) && fits;
    fits = BuildPath(windowsListing, BackupDirectory, kWindowsListing) && fits;
    fits = BuildPath(systemListing, BackupDirectory, kSystemListing) && fits;
    char reportPath[kPathBufferSize];
    if (!fits || !BuildComparePath(reportPath)) {
        ShowPathTooLong();
        return;
    }

    const TPresenceCheck checks[] = {
        {copyPaths[0],
         "Couldn't open AUTOEXEC.VRB\n \n This is the backup of your AUTOEXEC.BAT file.\n Make "
         "sure you have "
         "specified the correct backup directory."},
        {copyPaths[1],
         "Couldn't open CONFIG.VRB\n \n This is the backup of your CONFIG.SYS file.\n Make sure "
         "you have specified "
         "the correct backup directory."},
        {copyPaths[2],
         "Couldn't open WIN.VRB\n \n This is the backup of your WIN.INI file.\n Make sure you have "
         "specified the "
         "correct backup directory."},
        {copyPaths[3],
         "Couldn't open SYSTEM.VRB\n \n This is the backup of your SYSTEM.INI file.\n Make sure "
         "you have specified "
         "the correct backup directory."},
        {windowsListing,
         "Couldn't open WINDIR.VRB\n \n This is the list of files/directories in your windows "
         "directory.\n Make "
         "sure you have specified the correct backup directory."},
        {systemListing,
         "Couldn't open SYSDIR.VRB\n \n This is the list of files/directories in your windows "
         "system directory.\n "
         "Make sure you have specified the correct backup directory."},
        {currentPaths[3], "Couldn't open SYSTEM.INI."},
        {currentPaths[2], "Couldn't open WIN.INI."},
        {currentPaths[0], "Couldn't open AUTOEXEC.BAT."},
        {currentPaths[1], "Couldn't open CONFIG.SYS."},
    };
    for (const TPresenceCheck& check : checks) {
        // Mode 0 asks only whether the file exists. The first one missing ends the run, so the
        // user sees one message even when several are absent.
        if (dos::access(check.path, 0) != 0) {
            MessageBeep(MB_ICONASTERISK);
            MessageBox(nullptr, check.text, "File Error",
                       MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
            return;
        }
    }

    // The report is written under a name of its own and takes the report's name only once it
    // is whole: a run that fails or dies leaves the previous report, if any, as it was.
    dos::FileReplacement replacement;
    const std::string writingPath = replacement.Add(reportPath);
    // Creates the file empty and closes it again below, since each pass opens it by name and
    // appends.
    dos::FILE* report = !writingPath.empty() && replacement.Begin()
                            ? dos::fopen(writingPath.c_str(), "wt")
                            : nullptr;
    if (!report) {
        replacement.Abandon();
        MessageBeep(MB_ICONASTERISK);
        MessageBox(nullptr,
                   "Couldn't create COMPARE file.\n Make sure you have specified the correct "
                   "backup directory, and "
                   "that you have specified a valid filename for the compare file.",
                   "File error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        return;
    }
    dos::fclose(report);

    TLineTable table;
    TComparisonRun run{display.secondStatusLine, table, reportPath, writingPath.c_str()};
    // Abandon comes before the message, which tells the user that the file has been removed.
    auto abandon = [&](int status) {
        // Half a report must not pass for a whole one.
        replacement.Abandon();
        ShowRunFailure(status, run.failedPath);
    };
    int sameTime[kConfigFileCount];
    // All four pairs are checked before any section is written. A negative result is a failure, -1
    // for the current file and any other for the copy; it must be caught here because
    // CompareConfigFile takes every nonzero value as "same time".
    for (int i = 0; i < kConfigFileCount; ++i) {
        sameTime[i] = SameFileTime(currentPaths[i], copyPaths[i]);
        if (sameTime[i] < 0)
            return abandon(
                run.Fail(kCannotRead, sameTime[i] == -1 ? currentPaths[i] : copyPaths[i]));
    }

    SetStatus(display.firstStatusLine, "Please wait...");
    SetStatus(display.secondStatusLine, kConfigFiles[0].forwardStatus);
    HCURSOR previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));

    int status = kRunOk;
    // The first failure ends the loop and also skips both directory sections, so run.failedPath
    // still names the file that caused it.
    for (int i = 0; i < kConfigFileCount && status == kRunOk; ++i)
        status = CompareConfigFile(run, i, currentPaths[i], copyPaths[i], sameTime[i]);
    if (status == kRunOk)
        status =
            CompareDirectory(run, windowsListing, windowsPattern, "Comparing windows directory",
                             kShortRuleLine, "Files/directories ADDED to Windows directory.\n");
    if (status == kRunOk)
        status =
            CompareDirectory(run, systemListing, systemPattern, "Comparing system directory",
                             kRuleLine, "Files/directories ADDED to Windows System directory.\n");

    // The lines are no longer needed, and their memory is given back before the message boxes wait
    // for the user and Notepad starts.
    table.Clear();
    // Restored ahead of the status test, so failure messages do not appear under the hourglass
    // either.
    SetCursor(previousCursor);
    if (status != kRunOk)
        return abandon(status);
    // The contents are forced to the disk before the swap; the other way round, a crash could
    // leave the report's name on a file whose data never arrived.
    if (!CommitReport(writingPath.c_str()) || !replacement.Commit())
        return abandon(run.Fail(kCannotWrite, reportPath));
    if (!replacement.Finish())
        return ShowRunFailure(kCannotWrite, reportPath);

    // Reached only when the report is in place; after a failure the dialog is not told to end.
    display.complete();
    MessageBeep(MB_ICONASTERISK);
    MessageBox(nullptr,
               "Compare complete for all files.\n \n You may now view/edit the COMPARE file in "
               "NOTEPAD. Select "
               "FILE|EXIT to exit.\nYou may also print this file for later reference if you wish.",
               "Compare status", MB_OK | MB_ICONINFORMATION);
    // "notepad.exe " takes 12 characters and the path at most kPathBufferSize - 1, so with the
    // terminator the command needs up to kPathBufferSize + 12 bytes.
    char commandLine[kPathBufferSize + 16];
    std::snprintf(commandLine, sizeof commandLine, "notepad.exe %s", reportPath);
    WinExec(commandLine, SW_SHOW);
}
