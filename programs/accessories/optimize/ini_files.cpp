#include "ini_files.h"

#include "dos.h"
#include "text_file.h"

namespace {

constexpr const char* kTemporaryExtension = "$$$";
constexpr const char* kBackupExtension = "BAK";
constexpr const char* kHoldingExtension = "BA$";

bool WriteTextFile(const std::string& path, const std::string& text) {
    dos::FILE* file = dos::fopen(path.c_str(), "wt");
    if (!file) return false;
    bool written = text.empty() || dos::fwrite(text.data(), 1, text.size(), file) == text.size();
    return dos::fclose(file) == 0 && written;
}

bool Exists(const std::string& path) { return dos::access(path.c_str(), 0) == 0; }

// The renames done so far, to be undone newest first.
class TRenames {
public:
    bool Rename(const std::string& from, const std::string& to) {
        if (dos::rename(from.c_str(), to.c_str()) != 0) return false;
        m_done.push_back({from, to});
        return true;
    }
    // Puts every renamed file back under its old name; false when one would not go.
    bool Undo() {
        bool all = true;
        for (auto it = m_done.rbegin(); it != m_done.rend(); ++it)
            if (dos::rename(it->to.c_str(), it->from.c_str()) != 0) all = false;
        m_done.clear();
        return all;
    }

private:
    struct Done {
        std::string from, to;
    };
    std::vector<Done> m_done;
};

std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of("\\:") + 1); }

}  // namespace

bool ReplaceIniFiles(const std::vector<TReplacement>& replacements, std::string* failure) {
    std::vector<std::string> temporaries;
    TRenames renames;
    auto fail = [&](const std::string& what) {
        bool putBack = renames.Undo();
        for (const std::string& temporary : temporaries) dos::remove(temporary.c_str());
        *failure = what;
        if (!putBack) *failure += "\nSome files could not be put back under their own names.";
        return false;
    };

    for (const TReplacement& replacement : replacements) {
        std::string temporary = WithExtension(replacement.path, kTemporaryExtension);
        temporaries.push_back(temporary);
        if (!WriteTextFile(temporary, replacement.newText)) return fail(temporary + " could not be written.");
    }
    std::vector<std::string> held;
    for (const TReplacement& replacement : replacements) {
        std::string backup = WithExtension(replacement.path, kBackupExtension);
        std::string holding = WithExtension(replacement.path, kHoldingExtension);
        dos::remove(holding.c_str());  // left by a run that could not finish tidying up
        if (Exists(backup)) {
            if (!renames.Rename(backup, holding))
                return fail(backup + " could not be set aside as " + FileNameOf(holding) + ".");
            held.push_back(holding);
        }
        if (!renames.Rename(replacement.path, backup))
            return fail(replacement.path + " could not be renamed to " + FileNameOf(backup) + ".");
        std::string temporary = WithExtension(replacement.path, kTemporaryExtension);
        if (!renames.Rename(temporary, replacement.path))
            return fail(temporary + " could not be renamed to " + FileNameOf(replacement.path) + ".");
    }
    for (const std::string& holding : held) dos::remove(holding.c_str());
    return true;
}
