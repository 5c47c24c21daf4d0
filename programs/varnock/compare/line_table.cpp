#include "line_table.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kChunkBits = 20;
constexpr std::size_t kChunkSize = TLineTable::kChunkSize;
static_assert(kChunkSize == std::size_t{1} << kChunkBits);
constexpr std::size_t kLengthBytes = 2;
// Every place, plus one, fits in the 32 bits of a slot.
constexpr std::size_t kMostChunks = (std::size_t{1} << (32 - kChunkBits)) - 1;
// How many lines ahead of its insert the index build fetches a slot.
constexpr std::size_t kFetchAhead = 32;
// How many lines from the last one found a question looks at in order: enough to step over
// a few lines that the file being read no longer has.
constexpr int kLookAhead = 8;
// After this many questions in a row that the lines in order do not answer, the order is
// taken as lost and the index is built.
constexpr std::size_t kMissesBeforeIndex = 64;
// HoldsEach builds the index, rather than passing over the lines, when its questions are
// more than one in this many of the lines.
constexpr std::size_t kIndexShare = 16;

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

std::uint64_t Mix(std::uint64_t value)
{
    value *= kMultiplier;
    return value ^ (value >> 29);
}

std::uint64_t Load64(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

// Eight bytes at a time; the index needs spread, not strength.
std::uint64_t HashOf(std::string_view line)
{
    const char* bytes = line.data();
    std::size_t left = line.size();
    std::uint64_t hash = left * kMultiplier;
    if (left >= 8) {
        for (; left > 8; left -= 8, bytes += 8)
            hash = Mix(hash ^ Load64(bytes));
        // The last eight bytes, overlapping those before them.
        hash = Mix(hash ^ Load64(bytes + left - 8));
    } else if (left >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + left - 4, 4);
        hash = Mix(hash ^ ((std::uint64_t{first} << 32) | last));
    } else if (left > 0) {
        const auto byte = [&](std::size_t at) {
            return std::uint64_t{static_cast<unsigned char>(bytes[at])};
        };
        hash = Mix(hash ^ (byte(0) << 16 | byte(left / 2) << 8 | byte(left - 1)));
    }
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ULL;
    return hash ^ (hash >> 32);
}

std::uint32_t TagOf(std::uint64_t hash)
{
    return static_cast<std::uint32_t>(hash);
}

std::uint32_t Load32(const char* bytes)
{
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// memcmp for the short texts of lines, without a call.
inline bool SameBytes(const char* a, const char* b, std::size_t count)
{
    if (count >= 8) {
        for (std::size_t at = 0; at + 8 < count; at += 8) {
            if (Load64(a + at) != Load64(b + at))
                return false;
        }
        return Load64(a + count - 8) == Load64(b + count - 8);
    }
    if (count >= 4)
        return Load32(a) == Load32(b) && Load32(a + count - 4) == Load32(b + count - 4);
    for (std::size_t at = 0; at < count; ++at) {
        if (a[at] != b[at])
            return false;
    }
    return true;
}

// memcpy for the short texts of lines, without a call.
inline void CopyBytes(char* to, const char* from, std::size_t count)
{
    if (count >= 16) {
        for (std::size_t at = 0; at + 16 < count; at += 16)
            std::memcpy(to + at, from + at, 16);
        std::memcpy(to + count - 16, from + count - 16, 16);
    } else if (count >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + count - 4, from + count - 4, 4);
    } else {
        for (std::size_t at = 0; at < count; ++at)
            to[at] = from[at];
    }
}

inline bool SameLine(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
}

// A quicker hash for the pass of HoldsEach over every held line: the length and three words
// of the line (the first, middle and last eight bytes, which cover a line of up to 24 bytes).
// Lines that agree in these but differ elsewhere only cost a comparison of their texts.
std::uint64_t ScanHashOf(std::string_view line)
{
    const char* bytes = line.data();
    const std::size_t length = line.size();
    std::uint64_t first, middle, last;
    if (length >= 8) {
        first = Load64(bytes);
        middle = Load64(bytes + length / 2 - 4);
        last = Load64(bytes + length - 8);
    } else if (length >= 4) {
        first = Load32(bytes);
        middle = 0;
        last = Load32(bytes + length - 4);
    } else {
        const auto byte = [&](std::size_t at) {
            return std::uint64_t{static_cast<unsigned char>(bytes[at])};
        };
        first = length > 0 ? byte(0) << 16 | byte(length / 2) << 8 | byte(length - 1) : 0;
        middle = last = 0;
    }
    std::uint64_t hash = Mix(first ^ length * kMultiplier);
    hash = Mix(hash ^ middle) + last;
    hash *= 0xD6E8FEB86659FD93ULL;
    return hash ^ (hash >> 32);
}

// A chunk with its pages taken at once: one call instead of a page fault for every page as the
// lines fill it, which costs more than the lines' own work where page faults are dear (under a
// hypervisor). The call is only advice; when it fails the pages come one by one as before.
std::unique_ptr<char[]> NewChunk()
{
    auto chunk = std::make_unique_for_overwrite<char[]>(kChunkSize);
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(chunk.get()) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(chunk.get()) + kChunkSize) & ~(page - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    return chunk;
}

}  // namespace

TLineTable::TLineTable()
{
    Clear();
}

void TLineTable::Clear()
{
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    std::vector<std::uint64_t>().swap(m_index);
    Empty();
}

void TLineTable::Empty()
{
    m_chunksInUse = 0;
    m_chunkUsed = kChunkSize;  // the first line starts a chunk
    m_count = 0;
    m_next = 0;
    m_missesInOrder = 0;
    m_indexed = false;
}

// The small members are inline: the module is built as a shared object, whose other functions
// the compiler may not inline.
inline TLineTable::Place TLineTable::End() const
{
    return static_cast<Place>(m_chunksInUse << kChunkBits);
}

inline std::string_view TLineTable::LineAt(Place place) const
{
    const char* record = m_chunks[place >> kChunkBits].get() + (place & (kChunkSize - 1));
    std::uint16_t length;
    std::memcpy(&length, record, kLengthBytes);
    return {record + kLengthBytes, length};
}

inline TLineTable::Place TLineTable::After(Place place, std::string_view line) const
{
    std::uint16_t length;
    std::memcpy(&length, line.data() + line.size(), kLengthBytes);
    if (length == 0)
        return static_cast<Place>(((place >> kChunkBits) + 1) << kChunkBits);
    return place + static_cast<Place>(kLengthBytes + line.size());
}

inline TLineTable::Place TLineTable::After(Place place) const
{
    return After(place, LineAt(place));
}

template <class Visit>
void TLineTable::ForEachLine(Visit visit) const
{
    for (std::size_t chunk = 0; chunk < m_chunksInUse; ++chunk) {
        const char* records = m_chunks[chunk].get();
        for (std::size_t offset = 0;;) {
            std::uint16_t length;
            std::memcpy(&length, records + offset, kLengthBytes);
            if (length == 0)
                break;
            const Place place = static_cast<Place>((chunk << kChunkBits) | offset);
            if (!visit(place, std::string_view(records + offset + kLengthBytes, length)))
                return;
            offset += kLengthBytes + length;
        }
    }
}

void TLineTable::Add(std::string_view line)
{
    assert(!line.empty() && line.size() <= kLongestLine);
    const std::size_t recordSize = kLengthBytes + line.size();
    const Place end = End();
    // Room for the record and the end mark after it.
    if (m_chunkUsed + recordSize + kLengthBytes > kChunkSize) {
        if (m_chunksInUse == kMostChunks)
            throw std::bad_alloc();
        if (m_chunksInUse == m_chunks.size())
            m_chunks.push_back(NewChunk());
        ++m_chunksInUse;
        m_chunkUsed = 0;
    }
    char* record = m_chunks[m_chunksInUse - 1].get() + m_chunkUsed;
    const auto length = static_cast<std::uint16_t>(line.size());
    std::memcpy(record, &length, kLengthBytes);
    CopyBytes(record + kLengthBytes, line.data(), line.size());
    std::memset(record + recordSize, 0, kLengthBytes);
    // Questions that had run past the last line go on with this one.
    if (m_next == end)
        m_next = static_cast<Place>(((m_chunksInUse - 1) << kChunkBits) | m_chunkUsed);
    m_chunkUsed += recordSize;
    ++m_count;
    // An index built before this line would not know it.
    m_indexed = false;
}

void TLineTable::BuildIndex() const
{
    m_indexBits = 4;
    while ((std::size_t{1} << m_indexBits) < m_count * 2)
        ++m_indexBits;
    m_index.assign(std::size_t{1} << m_indexBits, 0);
    m_indexed = true;
    const std::size_t mask = m_index.size() - 1;
    const unsigned shift = 64 - m_indexBits;

    // The slots are fetched kFetchAhead lines before their inserts, so that the inserts do
    // not wait for memory one by one.
    struct Pending {
        std::uint64_t hash;
        Place place;
    };
    Pending pending[kFetchAhead];
    auto insert = [&](const Pending& line) {
        const std::uint32_t tag = TagOf(line.hash);
        for (std::size_t at = line.hash >> shift;; at = (at + 1) & mask) {
            const std::uint64_t held = m_index[at];
            if (held == 0) {
                m_index[at] = (std::uint64_t{tag} << 32) | (std::uint64_t{line.place} + 1);
                return;
            }
            // A repeat is left out: the first place of a line answers for all, and the
            // probe sequences stay short however often a line repeats.
            if (static_cast<std::uint32_t>(held >> 32) == tag &&
                SameLine(LineAt(static_cast<Place>(held) - 1), LineAt(line.place)))
                return;
        }
    };
    std::size_t taken = 0;
    ForEachLine([&](Place place, std::string_view line) {
        Pending& slot = pending[taken % kFetchAhead];
        if (taken >= kFetchAhead)
            insert(slot);
        slot = {HashOf(line), place};
        __builtin_prefetch(&m_index[slot.hash >> shift], 1);
        ++taken;
        return true;
    });
    for (std::size_t i = taken > kFetchAhead ? taken - kFetchAhead : 0; i < taken; ++i)
        insert(pending[i % kFetchAhead]);
}

inline bool TLineTable::HeldInOrder(std::string_view line) const
{
    Place place = m_next;
    const Place end = End();
    for (int looked = 0; looked < kLookAhead && place != end; ++looked) {
        const std::string_view held = LineAt(place);
        place = After(place, held);
        if (SameLine(held, line)) {
            m_next = place;
            m_missesInOrder = 0;
            return true;
        }
    }
    return false;
}

bool TLineTable::IndexReady() const
{
    if (m_indexed)
        return true;
    try {
        BuildIndex();
    } catch (const std::bad_alloc&) {
        std::vector<std::uint64_t>().swap(m_index);
        return false;
    }
    return true;
}

inline bool TLineTable::HeldByIndex(std::string_view line) const
{
    const std::uint64_t hash = HashOf(line);
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t at = hash >> (64 - m_indexBits);; at = (at + 1) & mask) {
        const std::uint64_t slot = m_index[at];
        if (slot == 0)
            return false;
        if (static_cast<std::uint32_t>(slot >> 32) != TagOf(hash))
            continue;
        const Place place = static_cast<Place>(slot) - 1;
        if (SameLine(LineAt(place), line)) {
            m_next = After(place);
            return true;
        }
    }
}

bool TLineTable::HeldBySearch(std::string_view line) const
{
    bool held = false;
    ForEachLine([&](Place place, std::string_view candidate) {
        if (!SameLine(candidate, line))
            return true;
        m_next = After(place);
        held = true;
        return false;
    });
    return held;
}

bool TLineTable::Holds(std::string_view line) const
{
    if (HeldInOrder(line))
        return true;
    if (m_count == 0)
        return false;
    return IndexReady() ? HeldByIndex(line) : HeldBySearch(line);
}

TLineTable::TAnswer TLineTable::Ask(std::string_view line) const
{
    if (HeldInOrder(line))
        return TAnswer::Held;
    if (m_count == 0)
        return TAnswer::NotHeld;
    if (!m_indexed && ++m_missesInOrder < kMissesBeforeIndex)
        return TAnswer::Later;
    if (!IndexReady())
        return TAnswer::Later;
    return HeldByIndex(line) ? TAnswer::Held : TAnswer::NotHeld;
}

void TLineTable::HoldsEach(std::span<const std::string_view> lines, std::span<bool> held) const
{
    assert(held.size() == lines.size() && lines.size() < UINT32_MAX);
    std::fill(held.begin(), held.end(), false);
    if (m_count == 0 || lines.empty())
        return;
    if ((m_indexed || lines.size() * kIndexShare > m_count) && IndexReady()) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            held[i] = HeldByIndex(lines[i]);
        return;
    }
    // One pass over the held lines, each looked up among the questions: open addressing as
    // in the index, with the question's number plus one in the low bits.
    unsigned bits = 4;
    while ((std::size_t{1} << bits) < lines.size() * 2)
        ++bits;
    std::vector<std::uint64_t> questions;
    try {
        questions.assign(std::size_t{1} << bits, 0);
    } catch (const std::bad_alloc&) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            held[i] = HeldBySearch(lines[i]);
        return;
    }
    const std::size_t mask = questions.size() - 1;
    const unsigned shift = 64 - bits;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::uint64_t hash = ScanHashOf(lines[i]);
        std::size_t at = hash >> shift;
        while (questions[at] != 0)
            at = (at + 1) & mask;
        questions[at] = (std::uint64_t{TagOf(hash)} << 32) | (i + 1);
    }
    std::size_t open = lines.size();
    ForEachLine([&](Place, std::string_view line) {
        const std::uint64_t hash = ScanHashOf(line);
        for (std::size_t at = hash >> shift;; at = (at + 1) & mask) {
            const std::uint64_t slot = questions[at];
            if (slot == 0)
                break;
            const std::size_t i = static_cast<std::uint32_t>(slot) - 1;
            if (static_cast<std::uint32_t>(slot >> 32) == TagOf(hash) && !held[i] &&
                SameLine(lines[i], line)) {
                held[i] = true;
                --open;
            }
        }
        return open > 0;
    });
}
