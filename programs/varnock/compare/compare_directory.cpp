// The directory sections of a comparison run: the entries of a directory that its listing in
// the backup set does not hold, in the order the directory search returns them.
#include "backup_set.h"
#include "comparison.h"
#include "report_texts.h"

int CompareDirectory(TComparisonRun& run, const char* listingPath, const char* pattern,
                     const char* statusText, const char* ruleLine, const char* titleLine)
{
    run.statusLine.SetText(statusText);
    if (int status = LoadLineTable(run.table, listingPath); status != kRunOk)
        return run.Fail(status, listingPath);
    dos::FILE* report = dos::fopen(run.writingPath, "a+");
    if (!report)
        return run.Fail(kCannotWrite, run.reportPath);
    dos::fputs(kSectionSeparator, report);
    dos::fputs(ruleLine, report);
    dos::fputs(titleLine, report);
    dos::fputs(kPassDivider, report);
    bool reported = false;
    // The search skips hidden and system entries; a directory that is not there finds nothing.
    dos::find_t entry;
    char line[kListingLineSize];
    for (unsigned found = dos::_dos_findfirst(pattern, dos::_A_SUBDIR, &entry); found == 0;
         found = dos::_dos_findnext(&entry)) {
        BuildListingLine(entry, line);
        if (run.table.Holds(line))
            continue;
        reported = true;
        dos::fputs(line, report);
    }
    if (!reported)
        dos::fputs(kNoDifferences, report);
    return CloseWritten(report) == kRunOk ? kRunOk : run.Fail(kCannotWrite, run.reportPath);
}
