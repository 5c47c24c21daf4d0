/*
 * Replaces several files and writes their backup copies as one set. Each file adds two targets to
 * the FileReplacement, the backup and the file itself, and the new bytes go to the holding names
 * that Add returns. The order is Add for all targets, Begin, the writes, Commit, Finish. Failures
 * up to Commit return Unchanged; after it only Replaced or Pending is possible.
 */
#include "ini_files.h"

#include "dos.h"
#include "file_replace.h"
#include "text_file.h"

namespace {

// Whether a new file can take the name: nothing has it, or a file that is not read-only.
bool CanBeReplaced(const std::string& path)
{
    unsigned attrib;
    // Error 2 is DOS's "file not found", which leaves the name free; after any other error the
    // name counts as not replaceable.
    if (unsigned error = dos::_dos_getfileattr(path.c_str(), &attrib); error != 0)
        return error == 2;
    return (attrib & (dos::_A_SUBDIR | dos::_A_RDONLY)) == 0;
}

}  // namespace

TReplaceOutcome ReplaceIniFiles(const std::vector<TIniReplacement>& replacements,
                                std::string* failure)
{
    dos::FileReplacement files;
    std::vector<std::string> holdings;
    std::vector<const std::string*> contents;
    for (const TIniReplacement& replacement : replacements) {
        const std::string backup = WithExtension(replacement.path, kOptimizerBackupExtension);
        // The backup comes first, matching the order of the two contents added below: holdings[0]
        // gets the first file's previous bytes and holdings[1] its cleaned ones.
        for (const std::string* target : {&backup, &replacement.path}) {
            if (!CanBeReplaced(*target)) {
                *failure = *target + " is read-only or a directory.";
                return TReplaceOutcome::Unchanged;
            }
            std::string holding = files.Add(target->c_str());
            if (holding.empty()) {
                *failure = "there is no free name beside " + *target + ".";
                return TReplaceOutcome::Unchanged;
            }
            holdings.push_back(holding);
        }
        contents.push_back(&replacement.previous);
        contents.push_back(&replacement.cleaned);
    }
    if (!files.Begin()) {
        *failure = "a replacement that Windows began earlier cannot be finished.";
        return TReplaceOutcome::Unchanged;
    }
    // The targets themselves are not written here, so a failed write can still be given up with
    // Abandon.
    for (std::size_t i = 0; i < holdings.size(); ++i) {
        if (!WriteCommitted(holdings[i], *contents[i])) {
            files.Abandon();
            *failure = holdings[i] + " could not be written.";
            return TReplaceOutcome::Unchanged;
        }
    }
    if (!files.Commit()) {
        files.Abandon();
        *failure = "the list of new files could not be written.";
        return TReplaceOutcome::Unchanged;
    }
    std::string waiting;
    if (files.Finish(&waiting))
        return TReplaceOutcome::Replaced;
    *failure = waiting;
    return TReplaceOutcome::Pending;
}
