// Reading configuration files line by line, as the comparison reads them, and one pass of the
// line comparison.
#include "comparison.h"
#include "globals.h"
#include "report_texts.h"

#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace {

// One read: up to and including the next line feed, but no more than 125 characters; the rest
// of a longer line is the next read's line.
constexpr int kLineBufferSize = 126;

// What one pass writes for a line that the table does not hold: the heading line read last
// before it, unless that is the heading written last (letter case aside), then the line.
struct TPassReport {
    dos::FILE* report;
    char written[kLineBufferSize] = "";  // the heading line this pass wrote last
    bool reported = false;

    void Write(const char* heading, const char* line)
    {
        reported = true;
        // A heading that differs only in the case of its letters counts as written already.
        if (!EqualIgnoringLetterCase(heading, written)) {
            dos::fputs(heading, report);
            std::strcpy(written, heading);
        }
        dos::fputs(line, report);
    }
};

// Lines of a pass that the table cannot answer at once, each with the heading read last
// before it, waiting to be answered together. Written afterwards, they come out as they would
// have one by one: the lines between them, which the table holds, write nothing.
class TWaitingLines {
public:
    // Takes the room for a batch the first time; false when there is no memory for it.
    bool Ready()
    {
        if (!m_text && !m_refused) {
            try {
                m_text = std::make_unique_for_overwrite<char[]>(kTextRoom);
                m_lines = std::make_unique_for_overwrite<std::string_view[]>(kMostLines);
                m_headings = std::make_unique_for_overwrite<const char*[]>(kMostLines);
                m_held = std::make_unique_for_overwrite<bool[]>(kMostLines);
            } catch (const std::bad_alloc&) {
                m_text.reset();
                m_refused = true;
            }
        }
        return m_text != nullptr;
    }

    bool Full() const { return m_count == kMostLines || m_used + 2 * kLineBufferSize > kTextRoom; }

    void Add(const char* line, const char* heading)
    {
        if (!m_heading || std::strcmp(m_heading, heading) != 0)
            m_heading = Keep(heading).data();
        m_headings[m_count] = m_heading;
        m_lines[m_count++] = Keep(line);
    }

    // Writes the lines that the table does not hold, and empties the batch.
    void Report(const TLineTable& table, TPassReport& pass)
    {
        if (m_count == 0)
            return;
        table.HoldsEach({m_lines.get(), m_count}, {m_held.get(), m_count});
        for (std::size_t i = 0; i < m_count; ++i) {
            if (!m_held[i])
                pass.Write(m_headings[i], m_lines[i].data());
        }
        m_count = 0;
        m_used = 0;
        m_heading = nullptr;
    }

private:
    static constexpr std::size_t kTextRoom = std::size_t{1} << 20;
    static constexpr std::size_t kMostLines = 8192;

    // A copy of the text with its terminating zero, which the view leaves out.
    std::string_view Keep(const char* text)
    {
        const std::size_t length = std::strlen(text);
        char* copy = m_text.get() + m_used;
        std::memcpy(copy, text, length + 1);
        m_used += length + 1;
        return {copy, length};
    }

    std::unique_ptr<char[]> m_text;
    std::unique_ptr<std::string_view[]> m_lines;
    std::unique_ptr<const char*[]> m_headings;
    std::unique_ptr<bool[]> m_held;
    bool m_refused = false;
    std::size_t m_used = 0;
    std::size_t m_count = 0;
    const char* m_heading = nullptr;  // the heading kept last, in m_text
};

}  // namespace

int SameFileTime(const char* pathA, const char* pathB)
{
    unsigned dates[2], times[2];
    const char* paths[2] = {pathA, pathB};
    for (int i = 0; i < 2; ++i) {
        dos::FILE* file = dos::fopen(paths[i], "rb");
        if (!file)
            return -1 - i;
        dos::_dos_getftime(dos::fileno(file), &dates[i], &times[i]);
        dos::fclose(file);
    }
    return dates[0] == dates[1] && times[0] == times[1] ? 1 : 0;
}

int LoadLineTable(TLineTable& table, const char* path)
{
    table.Empty();
    dos::FILE* file = dos::fopen(path, "rt");
    if (!file)
        return kCannotRead;
    int status = kRunOk;
    try {
        dos::fgets_each(
            file, kLineBufferSize,
            [](void* lines, const char* line, std::size_t length) {
                static_cast<TLineTable*>(lines)->Add({line, length});
                return true;
            },
            &table);
    } catch (const std::bad_alloc&) {
        table.Clear();
        status = kNoMemory;
    }
    if (status == kRunOk && dos::ferror(file))
        status = kCannotRead;
    dos::fclose(file);
    return status;
}

namespace {

struct TComparePass {
    const TLineTable& table;
    char headingPrefix;
    char heading[kLineBufferSize] = "";  // the last heading line read
    TPassReport pass;
    TWaitingLines waiting;

    void Take(const char* line, std::size_t length)
    {
        if (line[0] == headingPrefix)
            std::memcpy(heading, line, length + 1);
        if (length == 1 && line[0] == '\n')
            return;  // empty lines are never reported
        const std::string_view text(line, length);
        TLineTable::TAnswer answer = table.Ask(text);
        if (answer == TLineTable::TAnswer::Later) {
            if (waiting.Ready()) {
                waiting.Add(line, heading);
                if (waiting.Full())
                    waiting.Report(table, pass);
                return;
            }
            answer = table.Holds(text) ? TLineTable::TAnswer::Held : TLineTable::TAnswer::NotHeld;
        }
        if (answer == TLineTable::TAnswer::Held)
            return;
        waiting.Report(table, pass);
        pass.Write(heading, line);
    }
};

}  // namespace

void CompareLines(const TLineTable& table, dos::FILE* file, dos::FILE* report, char headingPrefix)
{
    TComparePass pass{table, headingPrefix, "", {report}, {}};
    dos::fgets_each(
        file, kLineBufferSize,
        [](void* compare, const char* line, std::size_t length) {
            static_cast<TComparePass*>(compare)->Take(line, length);
            return true;
        },
        &pass);
    pass.waiting.Report(table, pass.pass);
    if (!pass.pass.reported)
        dos::fputs(kNoDifferences, report);
}

int CloseWritten(dos::FILE* stream)
{
    bool lost = dos::ferror(stream) != 0;
    if (dos::fclose(stream) != 0)
        lost = true;
    return lost ? kCannotWrite : kRunOk;
}
