// DOS 8.3 file names: which names are valid, their canonical form, the short aliases that
// long host names get, and the FCB-style wildcard match of the directory search.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace dos {

enum class Wildcards { Refused, Allowed };

// The canonical (upper-case) form of one path component given by a program: a name of one
// to eight characters, optionally a dot and up to three more. A trailing dot names the same
// file as the name without it ("FOO." is FOO), as DOS has it. Empty when the name is invalid.
std::optional<std::string> CanonicalShortName(std::string_view component,
                                              Wildcards wildcards = Wildcards::Refused);

// True when a host file name is already a DOS name as it stands (apart from case), so that
// the directory search can give it back upper-cased rather than under an alias.
bool IsShortHostName(std::string_view hostName);

// The short alias of a host name that is no DOS name: its first letters, "~N" and the first
// three letters of its extension, upper case, with N chosen so that the alias is not in
// taken (which holds upper-case DOS names).
std::string MakeShortAlias(std::string_view hostName, const std::set<std::string>& taken);

// The aliases of one folder in one pass: the same names as MakeShortAlias given the names
// taken so far, without trying every number from 1 again for each name.
class AliasAssigner {
public:
    // Marks a DOS name as in use; false when it already was.
    bool Take(const std::string& dosName);
    // The alias of a host name, taken at once.
    std::string Assign(std::string_view hostName);

private:
    std::unordered_set<std::string> m_taken;
    // The lowest number that may still be free, per group of candidates (see Assign).
    std::unordered_map<std::string, unsigned> m_nextNumber;
};

// The directory search's match: the pattern ("*.VRC", "WIN?.INI") and the entry's name are
// both spread over the eleven characters of a DOS directory entry, blank padded; '*' fills
// the rest of its part with '?', and '?' matches any character including the padding.
bool MatchesPattern(std::string_view pattern, std::string_view dosName);

}  // namespace dos
