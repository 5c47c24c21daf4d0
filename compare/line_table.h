// The lines of one file, held for one question: does a given line occur in it? Each distinct
// line is kept once, found by its hash, so that a pass costs time in proportion to the size
// of the two files whatever their length. Lines are compared byte for byte, line feed
// included, upper and lower case distinct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class TLineTable {
public:
    TLineTable();
    TLineTable(const TLineTable&) = delete;
    TLineTable& operator=(const TLineTable&) = delete;

    // Empties the table and gives its memory back.
    void Clear();
    // Adds one line as read (never empty). Throws std::bad_alloc when memory runs out.
    void Add(std::string_view line);
    bool Holds(std::string_view line) const;
    // The number of lines added since the table was last cleared, repeats included.
    std::size_t Count() const { return m_count; }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint64_t offset = 0;  // where the line's bytes start in the chunks
        std::uint32_t length = 0;  // 0: the slot is free
    };

    std::string_view TextAt(const Slot& slot) const;
    std::size_t FindSlot(std::uint64_t hash, std::string_view line) const;
    void Grow();

    // The lines' bytes, in chunks that are never moved once written.
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_chunkUsed;
    std::vector<Slot> m_slots;  // open addressing; the size is a power of two
    std::size_t m_distinct = 0;
    std::size_t m_count = 0;
};
