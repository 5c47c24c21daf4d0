#include "text_file.h"

#include <vector>

#include "dos.h"

namespace {

const std::size_t kChunk = 64 * 1024;

bool Exists(const std::string& path) { return dos::access(path.c_str(), 0) == 0; }

// A name beside the file that nothing has yet: NAME.$$$, then NAME.$$0 to NAME.$$9. Empty when
// all of them are taken.
std::string FreeNameBeside(const std::string& path)
{
    static const char kLast[] = "$0123456789";
    for (const char* c = kLast; *c; ++c) {
        std::string name = WithExtension(path, std::string("$$") + *c);
        if (!Exists(name)) return name;
    }
    return "";
}

bool WriteWhole(const std::string& path, std::string_view text)
{
    dos::FILE* file = dos::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = dos::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = dos::fflush(file) == 0 && written && !dos::ferror(file);
    return dos::fclose(file) == 0 && written;
}

// Renames done so far, undone newest first when a later step fails.
struct Renames {
    std::vector<std::pair<std::string, std::string>> done;

    bool Rename(const std::string& from, const std::string& to)
    {
        if (dos::rename(from.c_str(), to.c_str()) != 0) return false;
        done.emplace_back(from, to);
        return true;
    }
    void Undo()
    {
        for (auto it = done.rbegin(); it != done.rend(); ++it) dos::rename(it->second.c_str(), it->first.c_str());
        done.clear();
    }
};

}  // namespace

std::string WithCrLfLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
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
    if (!file) return false;
    text.clear();
    char chunk[512];
    std::size_t count;
    while ((count = dos::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, count);
    bool failed = dos::ferror(file) != 0;
    dos::fclose(file);
    return !failed;
}

ReadResult ReadTextFile(const char* path, std::string& text)
{
    if (dos::access(path, 0) != 0) return ReadResult::Missing;
    dos::FILE* file = dos::fopen(path, "rb");
    if (!file) return ReadResult::CannotOpen;
    std::string bytes;
    std::vector<char> chunk(kChunk);
    std::size_t count;
    while ((count = dos::fread(chunk.data(), 1, chunk.size(), file)) > 0) bytes.append(chunk.data(), count);
    bool failed = dos::ferror(file) != 0;
    dos::fclose(file);
    if (failed) return ReadResult::CannotRead;
    text = WithCrLfLineEnds(bytes);
    return ReadResult::Read;
}

SaveResult SaveTextFile(const char* pathIn, std::string_view text, const char* keepExtension)
{
    const std::string path = pathIn;
    const bool existed = Exists(path);
    // DOS renames a read-only file as readily as any other; saving over one must not.
    if (existed && dos::access(path.c_str(), 2) != 0) return SaveResult::ReadOnly;

    const std::string temporary = FreeNameBeside(path);
    if (temporary.empty()) return SaveResult::CannotWrite;
    if (!WriteWhole(temporary, text)) {
        dos::remove(temporary.c_str());
        return SaveResult::CannotWrite;
    }

    // DOS's rename does not replace a file: the old one moves aside first, to the kept copy's
    // name or to a free one, and comes back should the new one fail to take its name.
    Renames renames;
    std::string aside;
    bool replaced = true;
    if (existed) {
        std::string kept = keepExtension ? WithExtension(path, keepExtension) : "";
        if (kept == path) kept.clear();
        if (!kept.empty() && Exists(kept)) {
            std::string olderKept = FreeNameBeside(path);
            replaced = !olderKept.empty() && renames.Rename(kept, olderKept);
            aside = olderKept;
        } else if (kept.empty()) {
            aside = FreeNameBeside(path);
            kept = aside;
        }
        replaced = replaced && !kept.empty() && renames.Rename(path, kept);
    }
    replaced = replaced && renames.Rename(temporary, path);
    if (!replaced) {
        renames.Undo();
        dos::remove(temporary.c_str());
        return SaveResult::CannotReplace;
    }
    if (!aside.empty()) dos::remove(aside.c_str());
    return SaveResult::Saved;
}
