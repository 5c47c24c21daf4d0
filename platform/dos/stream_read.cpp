// Reading streams: fgetc, fgets, fread, fscanf_word.
#include "dos/stream.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dos {
namespace {

constexpr int kCtrlZ = 0x1A;

bool IsTextStop(char c)
{
    return c == '\n' || c == '\r' || c == kCtrlZ;
}

// Fewer than 16 bytes, without a call: two copies that overlap when the count is not a power
// of two.
[[gnu::always_inline]] inline void CopyShort(char* to, const char* from, std::size_t count)
{
    if (count >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + count - 4, from + count - 4, 4);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            to[i] = from[i];
    }
}

// Copies the bytes of [from, from + count) that text mode passes on as they are, up to the
// first line feed, CR or Ctrl-Z; how many that is (count when there is none). Nothing beyond
// them is written.
std::size_t CopyToTextStop(char* to, const char* from, std::size_t count)
{
    std::size_t done = 0;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
    for (; count - done >= 16; done += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
        const __m128i stops = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn)),
            _mm_cmpeq_epi8(bytes, ctrlZ));
        if (const int mask = _mm_movemask_epi8(stops)) {
            const auto plain = static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
            CopyShort(to + done, from + done, plain);
            return done + plain;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + done), bytes);
    }
#endif
    for (; done < count && !IsTextStop(from[done]); ++done)
        to[done] = from[done];
    return done;
}

// The same in binary mode, where only a line feed stops.
std::size_t CopyToLineFeed(char* to, const char* from, std::size_t count)
{
    const auto* stop = static_cast<const char*>(std::memchr(from, '\n', count));
    const std::size_t plain = stop ? static_cast<std::size_t>(stop - from) : count;
    std::memcpy(to, from, plain);
    return plain;
}

// Whether fgets may take bytes from the read-ahead in bulk: nothing else stands in the way (a
// character put back, the end, writes to flush, an empty buffer).
bool CanTakeBuffered(const FILE& stream)
{
    return stream.canRead && !stream.pushedBack && !stream.atEnd && stream.writeBuffer.empty() &&
           stream.readPosition < stream.readEnd;
}

// Takes the rest of a line from the bytes read ahead, as GetChar would give it one character
// at a time, into line[length, room): stops after a line feed (true), at Ctrl-Z in text mode,
// or when the room or the buffered bytes run out.
bool TakeBuffered(FILE& stream, char* line, std::size_t room, std::size_t& length)
{
    const char* from = stream.readBuffer.get() + stream.readPosition;
    const char* const end = stream.readBuffer.get() + stream.readEnd;
    bool lineEnded = false;
    while (length < room && from < end) {
        const std::size_t window = std::min(room - length, static_cast<std::size_t>(end - from));
        const std::size_t plain = stream.text ? CopyToTextStop(line + length, from, window)
                                              : CopyToLineFeed(line + length, from, window);
        length += plain;
        from += plain;
        if (plain == window)
            break;
        const char c = *from++;
        if (c == '\n') {
            line[length++] = '\n';
            lineEnded = true;
            break;
        }
        if (c == kCtrlZ) {
            stream.atEnd = true;
            break;
        }
        // A CR: dropped, and the line goes on; mostly to the line feed right after it.
        if (from < end && *from == '\n' && length < room) {
            ++from;
            line[length++] = '\n';
            lineEnded = true;
            break;
        }
    }
    stream.readPosition = static_cast<std::size_t>(from - stream.readBuffer.get());
    return lineEnded;
}

#if defined(__SSE2__)
// The usual line of a configuration file: shorter than kShortLine characters, ending in CR LF
// or LF, all of it read ahead and room for it all. Then one look finds its end and one copy
// takes it; anything else (Ctrl-Z, a lone CR, a longer line) is left to TakeBuffered. The
// line's length, or 0 when it is left.
constexpr std::size_t kShortLine = 64;

std::size_t TakeShortLine(FILE& stream, char* line, std::size_t room)
{
    if (!stream.text || room < kShortLine || !CanTakeBuffered(stream) ||
        stream.readEnd - stream.readPosition < kShortLine)
        return 0;
    const char* const from = stream.readBuffer.get() + stream.readPosition;
    unsigned mask = 0;
    std::size_t block = 0;
    for (; block < kShortLine; block += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + block));
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kCtrlZ)));
        mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
        if (mask != 0)
            break;
    }
    if (mask == 0)
        return 0;
    const std::size_t plain = block + static_cast<std::size_t>(__builtin_ctz(mask));
    std::size_t taken;
    if (from[plain] == '\n')
        taken = plain + 1;
    else if (from[plain] == '\r' && plain + 1 < kShortLine && from[plain + 1] == '\n')
        taken = plain + 2;
    else
        return 0;
    std::size_t done = 0;
    for (; plain - done >= 16; done += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + done),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done)));
    CopyShort(line + done, from + done, plain - done);
    line[plain] = '\n';
    line[plain + 1] = '\0';
    stream.readPosition += taken;
    return plain + 1;
}

// The text stops (LF, CR, Ctrl-Z) among the 64 bytes at `from`, a bit for each.
std::uint64_t TextStopsIn64(const char* from)
{
    std::uint64_t stops = 0;
    for (int block = 0; block < 4; ++block) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * block));
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kCtrlZ)));
        stops |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(found))} << (16 * block);
    }
    return stops;
}

// fgets_each's usual case: the lines that TakeShortLine would take, one after another, with
// one look at every 64 bytes read ahead rather than one for every line. Stops at the first
// line left to GetLine (true), or when visit returns false (false).
bool VisitShortLines(FILE& stream, char* line, std::size_t room, LineVisitor visit, void* context)
{
    if (!stream.text || room < kShortLine)
        return true;
    // The byte after a line's last one within the window must be read ahead too: CR LF.
    while (CanTakeBuffered(stream) && stream.readEnd - stream.readPosition > kShortLine) {
        const char* const window = stream.readBuffer.get() + stream.readPosition;
        std::uint64_t stops = TextStopsIn64(window);
        std::size_t at = 0;  // where the next line starts in the window
        while (stops != 0) {
            const auto stop = static_cast<std::size_t>(__builtin_ctzll(stops));
            const std::size_t plain = stop - at;
            std::size_t taken;
            if (window[stop] == '\n')
                taken = plain + 1;
            else if (window[stop] == '\r' && window[stop + 1] == '\n')
                taken = plain + 2;
            else
                return true;
            std::size_t done = 0;
            for (; plain - done >= 16; done += 16)
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(line + done),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + at + done)));
            CopyShort(line + done, window + at + done, plain - done);
            line[plain] = '\n';
            line[plain + 1] = '\0';
            at += taken;
            stream.readPosition += taken;
            if (!visit(context, line, plain + 1))
                return false;
            if (at >= 64)
                break;
            stops &= ~std::uint64_t{0} << at;
        }
        // No line ends in the window: a long one, for GetLine.
        if (at == 0)
            return true;
    }
    return true;
}
#endif

}  // namespace

bool FILE::Refill()
{
    if (!readBuffer)
        readBuffer = std::make_unique_for_overwrite<char[]>(kReadAhead);
    readPosition = 0;
    readEnd = 0;
    ssize_t count;
    do {
        count = ::read(fd.Get(), readBuffer.get(), kReadAhead);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        failed = true;
    if (count <= 0)
        return false;
    readEnd = static_cast<std::size_t>(count);
    return true;
}

int FILE::GetRawByte()
{
    if (readPosition == readEnd && !Refill())
        return EOF;
    return static_cast<unsigned char>(readBuffer[readPosition++]);
}

int FILE::GetChar()
{
    if (!canRead) {
        failed = true;
        return EOF;
    }
    if (pushedBack)
        return *std::exchange(pushedBack, std::nullopt);
    if (atEnd)
        return EOF;
    if (!writeBuffer.empty() && !Flush())
        return EOF;
    for (;;) {
        const int byte = GetRawByte();
        if (byte == EOF) {
            atEnd = true;
            return EOF;
        }
        if (text) {
            // The text-mode reader of the era: CR never reaches the program, and Ctrl-Z is
            // the end of the file whatever follows it.
            if (byte == '\r')
                continue;
            if (byte == kCtrlZ) {
                atEnd = true;
                return EOF;
            }
        }
        return byte;
    }
}

int fgetc(FILE* stream)
{
    return stream ? stream->GetChar() : EOF;
}

namespace {

// fgets for every line that TakeShortLine leaves.
[[gnu::noinline]] char* GetLine(char* buffer, int size, FILE& stream, std::size_t& taken)
{
    const auto room = static_cast<std::size_t>(size - 1);
    std::size_t length = 0;
    while (length < room) {
        // The bytes read ahead go over in bulk; whatever else is in the way (a character
        // put back, an empty buffer, the end, writes to flush) one character at a time.
        if (CanTakeBuffered(stream)) {
            if (TakeBuffered(stream, buffer, room, length))
                break;
            continue;
        }
        const int c = stream.GetChar();
        if (c == EOF)
            break;
        buffer[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (length == 0 && size > 1)
        return nullptr;
    buffer[length] = '\0';
    taken = length;
    return buffer;
}

}  // namespace

char* fgets(char* buffer, int size, FILE* stream)
{
    if (!buffer || !stream || size <= 0)
        return nullptr;
#if defined(__SSE2__)
    if (TakeShortLine(*stream, buffer, static_cast<std::size_t>(size - 1)) != 0)
        return buffer;
#endif
    std::size_t length;
    return GetLine(buffer, size, *stream, length);
}

void fgets_each(FILE* stream, int size, LineVisitor visit, void* context)
{
    if (!stream || size <= 0 || !visit)
        return;
    const auto room = static_cast<std::size_t>(size - 1);
    auto line = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
    for (;;) {
#if defined(__SSE2__)
        if (!VisitShortLines(*stream, line.get(), room, visit, context))
            return;
#endif
        std::size_t length = 0;
        if (!GetLine(line.get(), size, *stream, length))
            return;
        if (!visit(context, line.get(), length))
            return;
    }
}

std::size_t fread(void* buffer, std::size_t size, std::size_t count, FILE* stream)
{
    if (!buffer || !stream || size == 0)
        return 0;
    auto* bytes = static_cast<char*>(buffer);
    const std::size_t total = size * count;
    std::size_t done = 0;
    while (done < total) {
        const int c = stream->GetChar();
        if (c == EOF)
            break;
        bytes[done++] = static_cast<char>(c);
    }
    return done / size;
}

int fscanf_word(FILE* stream, char* buffer, std::size_t size)
{
    if (!stream || !buffer || size < 2)
        return 0;
    int c;
    do {
        c = stream->GetChar();
    } while (c != EOF && std::isspace(c));
    if (c == EOF)
        return EOF;
    std::size_t length = 0;
    while (c != EOF && !std::isspace(c)) {
        buffer[length++] = static_cast<char>(c);
        if (length == size - 1)
            break;
        c = stream->GetChar();
    }
    // Like scanf, the blank that ended the word stays in the stream for the next read.
    if (c != EOF && std::isspace(c))
        stream->pushedBack = c;
    buffer[length] = '\0';
    return 1;
}

}  // namespace dos
