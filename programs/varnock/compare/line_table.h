// The lines of one file, held for one question: does a given line occur in it? Lines are
// compared byte for byte, line feed included, upper and lower case distinct.
//
// The files that a comparison puts side by side hold mostly the same lines in the same order,
// so a question is first put to the lines after the last one found, which answers nearly all
// of them while reading the held lines in order. A line that is not there needs a look at
// every line: many such questions are answered together by one pass over the held lines, and
// when they are many, or the order is lost, by an index of every line by its hash. Either way
// a comparison costs time in proportion to the size of the two files.
//
// No question throws: when memory for the index or a pass runs out, the lines are searched
// one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class TLineTable {
public:
    // The longest line that Add takes.
    static constexpr std::size_t kLongestLine = 0xFFFF;
    // The lines are kept in chunks of this many bytes, each line as two bytes of length and
    // its bytes, never across two chunks.
    static constexpr std::size_t kChunkSize = std::size_t{1} << 20;

    enum class TAnswer { Held, NotHeld, Later };

    TLineTable();
    TLineTable(const TLineTable&) = delete;
    TLineTable& operator=(const TLineTable&) = delete;

    // Empties the table and gives its memory back.
    void Clear();
    // Empties the table and keeps its memory for the lines that come next, so that loading
    // one file after another takes the memory of the largest once.
    void Empty();
    // Adds one line as read (never empty, at most kLongestLine bytes). Throws std::bad_alloc
    // when memory runs out.
    void Add(std::string_view line);
    // The number of lines added since the table was last emptied, repeats included.
    std::size_t Count() const { return m_count; }

    bool Holds(std::string_view line) const;
    // Held or NotHeld when the answer comes at once, Later when it takes HoldsEach.
    TAnswer Ask(std::string_view line) const;
    // held[i] tells whether lines[i] is held.
    void HoldsEach(std::span<const std::string_view> lines, std::span<bool> held) const;

private:
    // A line's place: its chunk in the high bits, where its record starts in the chunk in the
    // low ones. A record is the line's length in two bytes, then its bytes; a record of length
    // 0 follows the last line of every chunk.
    using Place = std::uint32_t;

    std::string_view LineAt(Place place) const;
    // The place of the line after `line`, which is at `place`, or End().
    Place After(Place place, std::string_view line) const;
    Place After(Place place) const;
    // The place after the last line: the start of the chunk after the last.
    Place End() const;
    // Calls visit(place, line) for every line in order, until it returns false.
    template <class Visit>
    void ForEachLine(Visit visit) const;
    bool HeldInOrder(std::string_view line) const;
    bool IndexReady() const;
    bool HeldByIndex(std::string_view line) const;
    bool HeldBySearch(std::string_view line) const;
    void BuildIndex() const;

    // The lines' records in the order they were added, in chunks that are never moved; the
    // first m_chunksInUse hold lines, the others wait for more.
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_chunksInUse = 0;
    std::size_t m_chunkUsed;
    std::size_t m_count = 0;
    // Where the next question starts: after the line that answered the last one.
    mutable Place m_next = 0;
    // Questions in a row that the lines in order did not answer.
    mutable std::size_t m_missesInOrder = 0;
    // Open addressing over the distinct lines, each at its first place: 32 bits of the line's
    // hash above its place plus one; 0 is a free slot. Built when the questions need it; the
    // size is a power of two.
    mutable std::vector<std::uint64_t> m_index;
    mutable unsigned m_indexBits = 0;
    mutable bool m_indexed = false;
};
