// Putting cleaned versions of several initialization files in place together, the platform's
// safe way (file_replace.h): for each file its previous bytes, as the optimizer's own backup
// copy NAME.OBK, and its cleaned bytes are written whole under names of their own; only when
// all are on the disk do they take their names. A failure before that point leaves every file
// as it was; the machine dying after it leaves the rest to the next start.
#pragma once

#include <string>
#include <vector>

// The extension of the optimizer's backup copies: a name no other program writes (Restore
// keeps .BAK files, the System Configuration Editor .SYD files).
constexpr const char* kOptimizerBackupExtension = "OBK";

struct TIniReplacement {
    std::string path;      // C:\WINDOWS\WIN.INI
    std::string previous;  // its bytes as they are, for the backup copy
    std::string cleaned;   // its new bytes
};

enum class TReplaceOutcome {
    Replaced,
    Unchanged,  // nothing was replaced; *failure says why
    Pending,    // some files have their new versions, *failure names those that wait for the next
                // start
};

TReplaceOutcome ReplaceIniFiles(const std::vector<TIniReplacement>& replacements,
                                std::string* failure);
