/*
 * Breaks an initialization file into lines, finds those that can go and builds the file again
 * without them. SplitIniText fills lines and ends in step, and a finding points into them by
 * index, so findings fit only the TIniText they were made from. RemoveFindings leaves its input
 * alone and returns a shorter copy, which JoinIniText turns back into bytes. With no findings in
 * between, splitting and joining gives back the same bytes.
 */
#include "ini_cleanup.h"

#include <algorithm>
#include <set>

namespace {

std::string_view TrimLeft(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

bool IsEmptyLine(std::string_view line)
{
    return TrimLeft(line).empty();
}

// Blanks may stand before the bracket, and no closing bracket is asked for: "[fonts" starts a
// section too.
bool IsHeading(std::string_view line)
{
    line = TrimLeft(line);
    return !line.empty() && line.front() == '[';
}

}  // namespace

TIniText SplitIniText(std::string_view bytes)
{
    TIniText ini;
    std::size_t stop = bytes.find('\x1a');
    if (stop != std::string_view::npos) {
        ini.rest = std::string(bytes.substr(stop));
        bytes = bytes.substr(0, stop);
    }
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end), lineEnd;
        if (end != std::string_view::npos) {
            lineEnd = bytes.substr(end, 1);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                lineEnd = bytes.substr(end - 1, 2);
            }
        }
        // Only one CR before the LF goes into the line end: "a\r\r\n" leaves the line "a\r", which
        // clears linesTold. Splitting still goes on to the end, so the caller has to look at the
        // flag.
        if (line.find('\r') != std::string_view::npos)
            ini.linesTold = false;
        ini.lines.emplace_back(line);
        ini.ends.emplace_back(lineEnd);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return ini;
}

std::string JoinIniText(const TIniText& ini)
{
    std::string bytes;
    for (std::size_t i = 0; i < ini.lines.size(); ++i)
        bytes += ini.lines[i] + ini.ends[i];
    return bytes + ini.rest;
}

std::vector<TFinding> FindRedundantLines(const TIniText& ini)
{
    std::vector<TFinding> findings;
    const std::vector<std::string>& lines = ini.lines;
    std::size_t start = 0;
    while (start < lines.size()) {
        bool headed = IsHeading(lines[start]);
        std::size_t end = start + 1;
        // The loop below then takes in at least this line, as it is no heading, so `start` moves
        // on in every round.
        if (!headed)
            end = start;  // lines before the first heading
        while (end < lines.size() && !IsHeading(lines[end]))
            ++end;
        std::string section = headed ? std::string(TrimLeft(lines[start])) : std::string();

        std::size_t firstBodyLine = headed ? start + 1 : start;
        bool empty = true;
        // The views point into ini.lines, which does not change here. Lines that differ in case or
        // in blanks count as different.
        std::set<std::string_view> seen;
        std::vector<TFinding> repeats;
        for (std::size_t i = firstBodyLine; i < end; ++i) {
            if (IsEmptyLine(lines[i]))
                continue;
            empty = false;
            if (!seen.insert(lines[i]).second)
                repeats.push_back({TFindingKind::RepeatedLine, i, 1, section});
        }
        if (headed && empty)
            findings.push_back({TFindingKind::EmptySection, start, end - start, section});
        findings.insert(findings.end(), repeats.begin(), repeats.end());
        start = end;
    }
    return findings;
}

TIniText RemoveFindings(const TIniText& ini, const std::vector<TFinding>& findings)
{
    std::vector<bool> removed(ini.lines.size(), false);
    // Marking first and copying afterwards keeps the indexes valid, whatever the order of the
    // findings and even where they overlap.
    for (const TFinding& finding : findings)
        for (std::size_t i = finding.line;
             i < finding.line + finding.lineCount && i < removed.size(); ++i)
            removed[i] = true;
    TIniText cleaned;
    cleaned.rest = ini.rest;
    cleaned.linesTold = ini.linesTold;
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        if (removed[i])
            continue;
        cleaned.lines.push_back(ini.lines[i]);
        cleaned.ends.push_back(ini.ends[i]);
    }
    return cleaned;
}

std::string DescribeFinding(const char* fileName, const TIniText& ini, const TFinding& finding)
{
    std::string text = fileName;
    text += "  ";
    text += finding.section.empty() ? "(before the first section)" : finding.section;
    text += "  line " + std::to_string(finding.line + 1) + ": ";
    if (finding.kind == TFindingKind::EmptySection)
        text += "empty section";
    else
        text += "repeated \"" + ini.lines[finding.line] + "\"";
    // A list entry ends at a NUL: it shows as a blank.
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}
