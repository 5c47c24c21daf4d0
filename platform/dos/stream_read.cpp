// Reading streams: fgetc, fgets, fread, fscanf_word.
#include "dos/stream.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

namespace dos {
namespace {

constexpr std::size_t kReadAhead = 4096;
constexpr int kCtrlZ = 0x1A;

}  // namespace

int FILE::GetRawByte()
{
    if (readPosition == readBuffer.size()) {
        readBuffer.resize(kReadAhead);
        readPosition = 0;
        ssize_t count;
        do {
            count = ::read(fd.Get(), readBuffer.data(), readBuffer.size());
        } while (count < 0 && errno == EINTR);
        readBuffer.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        if (count < 0)
            failed = true;
        if (count <= 0)
            return EOF;
    }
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

int fgetc(FILE* stream) { return stream ? stream->GetChar() : EOF; }

char* fgets(char* buffer, int size, FILE* stream)
{
    if (!buffer || !stream || size <= 0)
        return nullptr;
    int length = 0;
    while (length < size - 1) {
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
