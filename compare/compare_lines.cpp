// Reading configuration files line by line, as the comparison reads them, and one pass of the
// line comparison.
#include <cstring>
#include <new>

#include "comparison.h"
#include "globals.h"
#include "report_texts.h"

namespace {

// One read: up to and including the next line feed, but no more than 125 characters; the rest
// of a longer line is the next read's line.
constexpr int kLineBufferSize = 126;

}  // namespace

int SameFileTime(const char* pathA, const char* pathB) {
    unsigned dates[2], times[2];
    const char* paths[2] = {pathA, pathB};
    for (int i = 0; i < 2; ++i) {
        dos::FILE* file = dos::fopen(paths[i], "rb");
        if (!file) return -1 - i;
        dos::_dos_getftime(dos::fileno(file), &dates[i], &times[i]);
        dos::fclose(file);
    }
    return dates[0] == dates[1] && times[0] == times[1] ? 1 : 0;
}

int LoadLineTable(TLineTable& table, const char* path) {
    table.Clear();
    dos::FILE* file = dos::fopen(path, "rt");
    if (!file) return kCannotRead;
    char line[kLineBufferSize];
    int status = kRunOk;
    try {
        while (dos::fgets(line, kLineBufferSize, file)) table.Add(line);
    } catch (const std::bad_alloc&) {
        table.Clear();
        status = kNoMemory;
    }
    if (status == kRunOk && dos::ferror(file)) status = kCannotRead;
    dos::fclose(file);
    return status;
}

void CompareLines(const TLineTable& table, dos::FILE* file, dos::FILE* report, char headingPrefix) {
    char line[kLineBufferSize];
    char heading[kLineBufferSize] = "";  // the last heading line read
    char written[kLineBufferSize] = "";  // the heading line this pass wrote last
    bool reported = false;
    while (dos::fgets(line, kLineBufferSize, file)) {
        if (line[0] == headingPrefix) std::strcpy(heading, line);
        if (std::strcmp(line, "\n") == 0) continue;  // empty lines are never reported
        if (table.Holds(line)) continue;
        reported = true;
        // A heading that differs only in the case of its letters counts as written already.
        if (!EqualIgnoringLetterCase(heading, written)) {
            dos::fputs(heading, report);
            std::strcpy(written, heading);
        }
        dos::fputs(line, report);
    }
    if (!reported) dos::fputs(kNoDifferences, report);
}

int CloseWritten(dos::FILE* stream) {
    bool lost = dos::ferror(stream) != 0;
    if (dos::fclose(stream) != 0) lost = true;
    return lost ? kCannotWrite : kRunOk;
}
