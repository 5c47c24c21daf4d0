#include "dos/dos_name.h"

#include "upper_case.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace dos {
namespace {

constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtensionLength = 3;

// Characters that DOS accepts in a file name besides letters and digits. Bytes above 0x7F
// are refused too: host names are UTF-8 and the programs' names are code page 1252, so a
// name that needs them could not mean the same file on both sides.
constexpr std::string_view kPunctuation = "!#$%&'()-@^_`{}~";

bool IsNameCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80)
        return false;
    return std::isalnum(byte) != 0 || kPunctuation.find(c) != std::string_view::npos;
}

bool IsWildcard(char c)
{
    return c == '*' || c == '?';
}

bool IsValidPart(std::string_view part, Wildcards wildcards)
{
    for (char c : part) {
        if (IsNameCharacter(c))
            continue;
        if (wildcards == Wildcards::Allowed && IsWildcard(c))
            continue;
        return false;
    }
    return true;
}

// The eleven characters of a name as the directory entry holds it.
std::array<char, 11> SpreadName(std::string_view name)
{
    std::array<char, 11> spread;
    spread.fill(' ');
    if (name == "." || name == "..") {
        for (std::size_t i = 0; i < name.size(); ++i)
            spread[i] = '.';
        return spread;
    }
    const auto dot = name.find('.');
    const auto base = name.substr(0, dot);
    const auto extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    auto fill = [&spread](std::string_view part, std::size_t offset, std::size_t width) {
        for (std::size_t i = 0; i < width && i < part.size(); ++i) {
            if (part[i] == '*') {
                for (std::size_t j = i; j < width; ++j)
                    spread[offset + j] = '?';
                return;
            }
            spread[offset + i] = text::UpperAscii(part[i]);
        }
    };
    fill(base, 0, kNameLength);
    fill(extension, kNameLength, kExtensionLength);
    return spread;
}

}  // namespace

std::optional<std::string> CanonicalShortName(std::string_view component, Wildcards wildcards)
{
    if (component.empty())
        return std::nullopt;
    if (component.back() == '.' && component.size() > 1 && component[component.size() - 2] != '.')
        component.remove_suffix(1);
    const auto dot = component.find('.');
    const auto base = component.substr(0, dot);
    const auto extension =
        dot == std::string_view::npos ? std::string_view{} : component.substr(dot + 1);
    if (base.empty() || base.size() > kNameLength || extension.size() > kExtensionLength)
        return std::nullopt;
    if (dot != std::string_view::npos && extension.empty())
        return std::nullopt;
    if (!IsValidPart(base, wildcards) || !IsValidPart(extension, wildcards))
        return std::nullopt;
    return text::UpperAscii(component);
}

bool IsShortHostName(std::string_view hostName)
{
    if (hostName.empty() || hostName.back() == '.')
        return false;
    return CanonicalShortName(hostName).has_value();
}

namespace {

struct AliasParts {
    std::string base;       // up to eight characters, never empty
    std::string extension;  // up to three characters
};

AliasParts SplitForAlias(std::string_view hostName)
{
    // Leading dots belong to no extension (".profile" is PROFIL~1); the last dot after them
    // starts the extension.
    const auto firstNonDot = hostName.find_first_not_of('.');
    std::string_view stem =
        firstNonDot == std::string_view::npos ? std::string_view{} : hostName.substr(firstNonDot);
    std::string_view extension;
    if (const auto dot = stem.rfind('.'); dot != std::string_view::npos) {
        extension = stem.substr(dot + 1);
        stem = stem.substr(0, dot);
    }
    auto clean = [](std::string_view part, std::size_t limit) {
        std::string cleaned;
        for (char c : part) {
            if (cleaned.size() == limit)
                break;
            if (c == ' ' || c == '.')
                continue;
            cleaned += IsNameCharacter(c) ? text::UpperAscii(c) : '_';
        }
        return cleaned;
    };
    AliasParts parts{clean(stem, kNameLength), clean(extension, kExtensionLength)};
    if (parts.base.empty())
        parts.base = "_";
    return parts;
}

std::string AliasWithNumber(const AliasParts& parts, unsigned number)
{
    const std::string tail = "~" + std::to_string(number);
    std::string alias = parts.base.substr(0, kNameLength - tail.size()) + tail;
    if (!parts.extension.empty())
        alias += "." + parts.extension;
    return alias;
}

}  // namespace

std::string MakeShortAlias(std::string_view hostName, const std::set<std::string>& taken)
{
    const auto parts = SplitForAlias(hostName);
    for (unsigned number = 1;; ++number) {
        auto alias = AliasWithNumber(parts, number);
        if (!taken.contains(alias))
            return alias;
    }
}

bool AliasAssigner::Take(const std::string& dosName)
{
    return m_taken.insert(dosName).second;
}

std::string AliasAssigner::Assign(std::string_view hostName)
{
    // Every alias whose number has d digits keeps the same first 7 - d letters of the base,
    // so all names that share those letters and the extension try the same candidates for
    // that width. Names are only ever added to the taken set, so a candidate found taken once
    // stays taken: each group resumes where the last search of it stopped. The result is the
    // lowest free number, as MakeShortAlias gives, in one pass over the folder.
    const auto parts = SplitForAlias(hostName);
    unsigned first = 1;
    for (std::size_t digits = 1; digits < kNameLength; ++digits) {
        const unsigned limit = first * 10;
        std::string key = parts.base.substr(0, kNameLength - 1 - digits);
        key += '.';
        key += parts.extension;
        key += static_cast<char>('0' + digits);
        auto& next = m_nextNumber[key];
        for (unsigned number = std::max(next, first); number < limit; ++number) {
            auto alias = AliasWithNumber(parts, number);
            if (m_taken.insert(alias).second) {
                next = number + 1;
                return alias;
            }
        }
        next = limit;
        first = limit;
    }
    // Ten million names on one base: the platform's folders never come near it.
    for (unsigned number = first;; ++number) {
        auto alias = AliasWithNumber(parts, number);
        if (m_taken.insert(alias).second)
            return alias;
    }
}

bool MatchesPattern(std::string_view pattern, std::string_view dosName)
{
    const auto wanted = SpreadName(pattern);
    const auto actual = SpreadName(dosName);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] != '?' && wanted[i] != actual[i])
            return false;
    }
    return true;
}

}  // namespace dos
