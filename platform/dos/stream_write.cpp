// Writing streams: fputc, fputs, fprintf, fwrite.
#include "dos/fault_injection.h"
#include "dos/stream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace dos {
namespace {

// Each writer here turns its arguments into one run of bytes for FILE::Put, which collects them in
// writeBuffer and calls Flush once at least 4096 are waiting. Success below that size means
// buffered, not yet written.
constexpr std::size_t kWriteBehind = 4096;

}  // namespace

bool FILE::Put(std::string_view bytes)
{
    if (!canWrite || ShouldFail(FileOperation::Write, dosPath)) {
        failed = true;
        return false;
    }
    // Read-ahead and a pushed-back character belong to reading, so they go before any output is
    // buffered.
    if (readEnd != 0 || pushedBack)
        DropReadAhead();
    atEnd = false;
    if (text) {
        for (char c : bytes) {
            // In text mode "a\nb" is buffered as four bytes: a, CR, LF, b.
            if (c == '\n')
                writeBuffer += '\r';
            writeBuffer += c;
        }
    } else {
        writeBuffer.append(bytes);
    }
    if (writeBuffer.size() >= kWriteBehind)
        return Flush();
    return true;
}

int fputc(int c, FILE* stream)
{
    if (!stream)
        return EOF;
    const char byte = static_cast<char>(c);
    // The unsigned cast returns byte 0xFF as 255, distinct from EOF.
    return stream->Put(std::string_view(&byte, 1)) ? static_cast<unsigned char>(byte) : EOF;
}

int fputs(const char* text, FILE* stream)
{
    if (!text || !stream)
        return EOF;
    return stream->Put(text) ? 0 : EOF;
}

int fprintf(FILE* stream, const char* format, ...)
{
    if (!stream || !format)
        return -1;
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list measure;
    // Measuring consumes its argument list, so it works on a copy.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        va_end(arguments);
        return -1;
    }
    // The extra byte takes vsnprintf's terminating zero, which pop_back removes: "42" needs three
    // bytes, and two are written.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    text.pop_back();
    return stream->Put(text) ? length : -1;
}

std::size_t fwrite(const void* buffer, std::size_t size, std::size_t count, FILE* stream)
{
    if (!buffer || !stream || size == 0 || count == 0)
        return 0;
    const std::string_view bytes(static_cast<const char*>(buffer), size * count);
    return stream->Put(bytes) ? count : 0;
}

}  // namespace dos
