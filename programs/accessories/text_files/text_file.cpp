#include "text_file.h"

#include "dos.h"
#include "file_replace.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

const std::size_t kChunk = 64 * 1024;
// Above this many pairs of changed lines the lines between the first and the last change are
// all written as typed, instead of being matched one by one.
const std::size_t kMatchLimit = 4'000'000;

bool Exists(const std::string& path)
{
    return dos::access(path.c_str(), 0) == 0;
}

// One line of a file's bytes: where it starts, its length without its line end, and the length
// of its line end (2 for CR LF, 1 for CR or LF alone, 0 for the end of the file).
struct TLine {
    std::size_t start, length, endLength;
};

std::vector<TLine> LinesOf(std::string_view bytes)
{
    std::vector<TLine> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        std::size_t end = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
        lines.push_back({start, i - start, end});
        i += end - 1;
        start = i + 1;
    }
    lines.push_back({start, bytes.size() - start, 0});
    return lines;
}

// The edit control's lines: its text split at CR LF.
std::vector<std::string_view> EditedLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0, end;
    while ((end = text.find("\r\n", start)) != std::string_view::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Whether the original line shows as the edited one (a NUL shows as a blank).
bool ShowsAs(std::string_view bytes, const TLine& line, std::string_view edited)
{
    if (line.length != edited.size())
        return false;
    for (std::size_t i = 0; i < line.length; ++i) {
        char c = bytes[line.start + i];
        if ((c == '\0' ? ' ' : c) != edited[i])
            return false;
    }
    return true;
}

}  // namespace

std::string WithCrLfLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string EditableText(std::string_view bytes)
{
    std::string text = WithCrLfLineEnds(bytes);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

std::string BytesToSave(std::string_view original, std::string_view edited)
{
    const std::vector<TLine> lines = LinesOf(original);
    const std::string normalized = WithCrLfLineEnds(edited);
    const std::vector<std::string_view> typed = EditedLines(normalized);
    const std::size_t n = lines.size(), m = typed.size();

    // Which original line each edited line still is (n: none). The lines before the first
    // change and after the last are matched first; between them, the longest run of lines
    // common to both in order.
    std::vector<std::size_t> match(m, n);
    std::size_t head = 0, tail = 0;
    while (head < n && head < m && ShowsAs(original, lines[head], typed[head]))
        match[head] = head, ++head;
    while (tail < n - head && tail < m - head &&
           ShowsAs(original, lines[n - 1 - tail], typed[m - 1 - tail])) {
        match[m - 1 - tail] = n - 1 - tail;
        ++tail;
    }
    const std::size_t a = n - head - tail, b = m - head - tail;
    if (a > 0 && b > 0 && a * b <= kMatchLimit) {
        // common[i][j]: the longest common run of original lines i.. and edited lines j..
        std::vector<std::uint32_t> common((a + 1) * (b + 1), 0);
        auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
            return common[i * (b + 1) + j];
        };
        for (std::size_t i = a; i-- > 0;)
            for (std::size_t j = b; j-- > 0;)
                at(i, j) = ShowsAs(original, lines[head + i], typed[head + j])
                               ? at(i + 1, j + 1) + 1
                               : std::max(at(i + 1, j), at(i, j + 1));
        for (std::size_t i = 0, j = 0; i < a && j < b;) {
            if (ShowsAs(original, lines[head + i], typed[head + j]) &&
                at(i, j) == at(i + 1, j + 1) + 1) {
                match[head + j] = head + i;
                ++i, ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }

    std::string bytes;
    bytes.reserve(original.size() + normalized.size() / 16);
    for (std::size_t j = 0; j < m; ++j) {
        const bool kept = match[j] < n;
        const TLine* line = kept ? &lines[match[j]] : nullptr;
        if (kept)
            bytes.append(original.substr(line->start, line->length));
        else
            bytes.append(typed[j]);
        if (j + 1 == m)
            break;  // the text's last line has no line end
        if (kept && line->endLength > 0)
            bytes.append(original.substr(line->start + line->length, line->endLength));
        else
            bytes += "\r\n";
    }
    return bytes;
}

std::string WithExtension(std::string_view path, std::string_view extension)
{
    std::size_t nameStart = path.find_last_of("\\:");
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    std::size_t dot = path.find('.', nameStart);
    return std::string(path.substr(0, dot)) + "." + std::string(extension);
}

bool ReadTextMode(const char* path, std::string& text)
{
    dos::FILE* file = dos::fopen(path, "rt");
    if (!file)
        return false;
    text.clear();
    char chunk[512];
    std::size_t count;
    while ((count = dos::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, count);
    bool failed = dos::ferror(file) != 0;
    dos::fclose(file);
    return !failed;
}

ReadResult ReadFileBytes(const char* path, std::string& bytes)
{
    if (dos::access(path, 0) != 0)
        return ReadResult::Missing;
    dos::FILE* file = dos::fopen(path, "rb");
    if (!file)
        return ReadResult::CannotOpen;
    bytes.clear();
    std::vector<char> chunk(kChunk);
    std::size_t count;
    while ((count = dos::fread(chunk.data(), 1, chunk.size(), file)) > 0)
        bytes.append(chunk.data(), count);
    bool failed = dos::ferror(file) != 0;
    dos::fclose(file);
    return failed ? ReadResult::CannotRead : ReadResult::Read;
}

bool WriteCommitted(const std::string& path, std::string_view bytes)
{
    dos::FILE* file = dos::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written =
        bytes.empty() || dos::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = written && dos::fflush(file) == 0 && dos::_commit(dos::fileno(file)) == 0;
    written = dos::fclose(file) == 0 && written;
    if (!written)
        dos::remove(path.c_str());
    return written;
}

namespace {

SaveResult Replace(const std::string& path, std::string_view bytes)
{
    dos::FileReplacement replacement;
    std::string holding = replacement.Add(path.c_str());
    if (holding.empty())
        return SaveResult::CannotWrite;
    if (!replacement.Begin())
        return dos::ReplacementsPending() ? SaveResult::Waiting : SaveResult::CannotWrite;
    if (!WriteCommitted(holding, bytes)) {
        replacement.Abandon();
        return SaveResult::CannotWrite;
    }
    if (!replacement.Commit()) {
        replacement.Abandon();
        return SaveResult::CannotWrite;
    }
    return replacement.Finish() ? SaveResult::Saved : SaveResult::CannotReplace;
}

}  // namespace

SaveResult SaveTextFile(const char* pathIn, std::string_view bytes, const char* keepExtension)
{
    const std::string path = pathIn;
    const bool existed = Exists(path);
    // Saving over a read-only file must not succeed by a rename.
    if (existed && dos::access(path.c_str(), 2) != 0)
        return SaveResult::ReadOnly;

    if (existed && keepExtension) {
        // The copy kept beside the file is the file as it is now, replaced the same safe way
        // before the file itself.
        std::string kept = WithExtension(path, keepExtension), previous;
        if (kept != path) {
            if (ReadFileBytes(path.c_str(), previous) != ReadResult::Read)
                return SaveResult::CannotWrite;
            if (SaveResult result = Replace(kept, previous); result != SaveResult::Saved)
                return result;
        }
    }
    return Replace(path, bytes);
}
