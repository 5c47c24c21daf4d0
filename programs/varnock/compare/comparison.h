// The pieces a comparison run (run_comparison.h) is made of.
#pragma once

#include "dos.h"
#include "line_table.h"
#include "owl/controls.h"

// Statuses of the steps of a run; the run stops at the first one that is not kRunOk.
constexpr int kRunOk = 0;
constexpr int kCannotRead = 1;   // a file that was present at the start cannot be read now
constexpr int kCannotWrite = 2;  // the compare file cannot be opened or written
constexpr int kNoMemory = 3;

// What the sections of one run share.
struct TComparisonRun {
    owl::TEdit& statusLine;  // names the section being written
    TLineTable& table;
    const char* reportPath;   // the report's name, in messages
    const char* writingPath;  // where the report is written until it is whole
    // The file that stopped the run, named in its message.
    const char* failedPath = nullptr;

    int Fail(int status, const char* path)
    {
        failedPath = path;
        return status;
    }
};

// 1 when both files carry the same DOS last-write date and time, 0 when they do not; -1 when
// the first cannot be opened, -2 when the second cannot.
int SameFileTime(const char* pathA, const char* pathB);

// Fills the table with the file's lines. kRunOk, kCannotRead or kNoMemory.
int LoadLineTable(TLineTable& table, const char* path);

// One pass: writes to the report every line of the file that the table does not hold, each
// under the last heading line (a line that begins with the prefix) read before it. Errors of
// reading or writing stay in the two streams for their caller to find.
void CompareLines(const TLineTable& table, dos::FILE* file, dos::FILE* report, char headingPrefix);

// Closes a stream that was written; kRunOk, or kCannotWrite when anything written was lost.
int CloseWritten(dos::FILE* stream);

// One directory section: every entry that the search finds for the pattern and the stored
// listing does not hold. kRunOk, or the failure, with run.failedPath set.
int CompareDirectory(TComparisonRun& run, const char* listingPath, const char* pattern,
                     const char* statusText, const char* ruleLine, const char* titleLine);
