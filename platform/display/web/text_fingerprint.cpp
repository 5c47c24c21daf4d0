#include "display/web/text_fingerprint.h"

#include <cstdint>
#include <cstring>

namespace session {

// Eight bytes a step: every snapshot hashes each window's text twice, and a snapshot is built
// on the program's own thread while it works. Each step multiplies the word mixed in by an
// odd constant (a bijection) and folds the high bits down, so a change anywhere in a word
// reaches every bit; the length goes in first, so texts that differ by trailing zero bytes
// differ too.
std::string TextFingerprint(std::string_view text)
{
    constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15ULL;
    std::uint64_t hash = 0xcbf29ce484222325ULL ^ text.size();
    auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * kOdd;
        hash ^= hash >> 31;
    };
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        mix(word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, text.data() + at, text.size() - at);
    mix(tail);
    hash *= kOdd;
    hash ^= hash >> 29;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digits(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4)
        digits[i] = kHex[hash & 15];
    return digits;
}

}  // namespace session
