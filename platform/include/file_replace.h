// This platform's one way to replace files, which DOS lacks: a file that is replaced is either
// its old or its new content whenever the machine dies, never missing and never cut.
//
// Every program that writes a file over another uses it, and so does the session's start:
//
//   dos::FileReplacement set;
//   std::string holding = set.Add("C:\\WINDOWS\\WIN.INI");  // the new content's own name
//   set.Begin();                  // the journal names the holding files before they exist
//   ... write `holding` whole, _commit it ...
//   set.Commit();                 // every holding file is whole: from here on, forward
//   set.Finish(&failed);          // each takes its file's name, the journal goes
//
// A journal of each set lies in the root of the machine's own drive C, which is V: while C: is
// an emulator's (REPLACEn.JRN, hidden, as the system's own files there are), itself replaced
// in one rename. The next session's start reads every
// journal left: before its commit the holding files go and the files stay as they were; after
// it, each holding file still there takes its file's name. A set of one file needs no commit:
// its one rename is the turning point.
#pragma once

#include "platform_export.h"

#include <string>
#include <vector>

PLATFORM_API_BEGIN

namespace dos {

class FileReplacement {
public:
    FileReplacement();
    // A set begun but not committed is abandoned; a committed one that did not finish is left
    // to the next start.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Names a file that the set replaces, and returns the name to write its new content under:
    // `holding` when given (a name in the same folder), else a free name beside the file
    // (NAME.$R0 to NAME.$R9). Files take their names in the order added. Empty when the path
    // is invalid or no free name is left.
    std::string Add(const char* target, const char* holding = nullptr);

    // Writes the journal before the first holding file is written, after finishing what earlier
    // sets left. False when the journal cannot be written, or when a set left by an earlier
    // session that names one of these files cannot be finished: nothing may be written then.
    bool Begin();
    // Every holding file is whole and on the disk (_commit): the set goes forward from here.
    bool Commit();
    // Renames each holding file over its file, then drops the journal. On failure the target
    // that kept its old content is in *failed: a committed set of several files keeps its
    // journal for the next start to finish; a set of one file is abandoned, its file as it was.
    bool Finish(std::string* failed = nullptr);
    // Before Commit: removes the holding files and the journal; the files stay as they were.
    void Abandon();

    // The full DOS paths of the files, in the order added.
    const std::vector<std::string>& Targets() const { return m_targets; }

private:
    bool WriteJournal(const char* state);
    void DropJournal();

    std::vector<std::string> m_targets;
    std::vector<std::string> m_holdings;
    int m_journal = -1;  // the number n of REPLACEn.JRN once begun
    bool m_committed = false;
};

// Finishes or undoes every set that an earlier session (or a program that ended mid-set) left,
// as the session's start does. True when none is left; else the journals that could not be
// finished stay, and *remaining names the files still waiting for their new content.
bool RecoverFileReplacements(std::string* remaining = nullptr);

// The same for a journal of that form at a path of its own (kept by an older build of a
// program). True when it is done or there is none.
bool RecoverReplacementJournal(const char* journal, std::string* remaining = nullptr);

// Whether a set left unfinished is waiting (true), as RecoverFileReplacements left it.
bool ReplacementsPending();

}  // namespace dos

PLATFORM_API_END
