// Reading streams: fgetc, fgets, fread, fscanf_word.
#include "dos/stream.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dos {
namespace {

constexpr int kCtrlZ = 0x1A;

// The first byte in [from, to) that text mode cannot pass on as it is: a line feed, a CR
// or Ctrl-Z; `to` when there is none.
const char* FindTextStop(const char* from, const char* to)
{
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
    for (; to - from >= 16; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn)),
                                           _mm_cmpeq_epi8(bytes, ctrlZ));
        if (const int mask = _mm_movemask_epi8(stops))
            return from + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; from < to; ++from) {
        if (*from == '\n' || *from == '\r' || *from == kCtrlZ)
            return from;
    }
    return to;
}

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

bool FILE::TakeBuffered(char* line, std::size_t room, std::size_t& length)
{
    const char* from = readBuffer.get() + readPosition;
    const char* const end = readBuffer.get() + readEnd;
    bool lineEnded = false;
    while (length < room && from < end) {
        const char* const window = from + std::min<std::size_t>(room - length, static_cast<std::size_t>(end - from));
        const char* stop;
        if (text) {
            stop = FindTextStop(from, window);
        } else {
            stop = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(window - from)));
            if (!stop)
                stop = window;
        }
        std::memcpy(line + length, from, static_cast<std::size_t>(stop - from));
        length += static_cast<std::size_t>(stop - from);
        from = stop;
        if (stop == window)
            break;
        const char c = *from++;
        if (c == '\n') {
            line[length++] = '\n';
            lineEnded = true;
            break;
        }
        if (c == kCtrlZ) {
            atEnd = true;
            break;
        }
        // A CR: dropped, and the line goes on.
    }
    readPosition = static_cast<std::size_t>(from - readBuffer.get());
    return lineEnded;
}

int fgetc(FILE* stream) { return stream ? stream->GetChar() : EOF; }

char* fgets(char* buffer, int size, FILE* stream)
{
    if (!buffer || !stream || size <= 0)
        return nullptr;
    const auto room = static_cast<std::size_t>(size - 1);
    std::size_t length = 0;
    while (length < room) {
        // The bytes read ahead go over in bulk; whatever else is in the way (a character
        // put back, an empty buffer, the end, writes to flush) one character at a time.
        if (stream->CanTakeBuffered()) {
            if (stream->TakeBuffered(buffer, room, length))
                break;
            continue;
        }
        const int c = stream->GetChar();
        if (c == EOF)
            break;
        buffer[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (length == 0 && size > 1)
        return nullptr;
    buffer[length] = '\0';
    return buffer;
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
