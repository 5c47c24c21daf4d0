/*
 * Stores distinct lines end to end in chunks and finds them through an open-addressed table of
 * slots holding hash, position and length. Adding and looking up share one probe, which stops at
 * the matching slot or at the first free one. The table grows before it can fill, so a probe
 * always has a free slot to stop at.
 */
#include "line_table.h"

#include <cassert>
#include <cstring>
#include <functional>

namespace {

constexpr std::size_t kChunkBits = 20;
constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;
constexpr std::size_t kFirstSlotCount = 1024;

std::uint64_t HashOf(std::string_view line) { return std::hash<std::string_view>{}(line); }

}  // namespace

TLineTable::TLineTable() { Clear(); }

void TLineTable::Clear() {
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_chunkUsed = kChunkSize;  // the first line starts a chunk
    std::vector<Slot>(kFirstSlotCount).swap(m_slots);
    m_distinct = 0;
    m_count = 0;
}

std::string_view TLineTable::TextAt(const Slot& slot) const {
    return {m_chunks[slot.offset >> kChunkBits].get() + (slot.offset & (kChunkSize - 1)), slot.length};
}

std::size_t TLineTable::FindSlot(std::uint64_t hash, std::string_view line) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.length == 0) return at;
        if (slot.hash == hash && slot.length == line.size() && TextAt(slot) == line) return at;
    }
}

// The 513th distinct line doubles 1024 slots to 2048. Doubling keeps the size a power of two,
// which the masks rely on.
void TLineTable::Grow() {
    std::vector<Slot> larger(m_slots.size() * 2);
    const std::size_t mask = larger.size() - 1;
    for (const Slot& slot : m_slots) {
        if (slot.length == 0) continue;
        // The slots are already distinct, so the stored hash is enough and no text is compared.
        std::size_t at = slot.hash & mask;
        while (larger[at].length != 0) at = (at + 1) & mask;
        larger[at] = slot;
    }
    m_slots.swap(larger);
}

void TLineTable::Add(std::string_view line) {
    assert(!line.empty() && line.size() < kChunkSize);
    ++m_count;
    const std::uint64_t hash = HashOf(line);
    std::size_t at = FindSlot(hash, line);
    if (m_slots[at].length != 0) return;
    if (m_chunkUsed + line.size() > kChunkSize) {
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(kChunkSize));
        m_chunkUsed = 0;
    }
    // The chunk's index sits above the low 20 bits: position 5 in the third chunk gives 2 *
    // 1048576 + 5 = 2097157.
    const std::uint64_t offset = ((m_chunks.size() - 1) << kChunkBits) | m_chunkUsed;
    std::memcpy(m_chunks.back().get() + m_chunkUsed, line.data(), line.size());
    m_chunkUsed += line.size();
    m_slots[at] = Slot{hash, offset, static_cast<std::uint32_t>(line.size())};
    // At most half the slots in use keeps the probe sequences short.
    if (++m_distinct * 2 > m_slots.size()) Grow();
}

bool TLineTable::Holds(std::string_view line) const {
    return m_slots[FindSlot(HashOf(line), line)].length != 0;
}
