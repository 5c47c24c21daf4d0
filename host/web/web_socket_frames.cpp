/*
 * Checks and answers the WebSocket handshake key, reads one client frame at a time from a buffer,
 * and builds the server's frames. Nothing is kept between calls: ReadClientFrame leaves the buffer
 * alone and reports how many bytes the frame took, so its caller must drop them before reading the
 * next. Joining fragments and replying to control frames are also left to the caller.
 */
#include "web_socket_frames.h"

#include <nettle/base64.h>
#include <nettle/sha1.h>

namespace session::websocket {

namespace {
// The GUID that a handshake's accept key is made with.
constexpr std::string_view kHandshakeGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr std::size_t kKeyBytes = 16;
// The longest payload whose length fits the second byte itself; 126 and 127 there announce a
// longer length field.
constexpr std::size_t kLongestControlPayload = 125;

// Opcodes 3 to 7 and 11 to 15 are reserved, and fall through to false.
bool IsKnown(std::uint8_t opcode)
{
    switch (static_cast<Opcode>(opcode)) {
        case Opcode::Continuation:
        case Opcode::Text:
        case Opcode::Binary:
        case Opcode::Close:
        case Opcode::Ping:
        case Opcode::Pong:
            return true;
    }
    return false;
}
}  // namespace

bool ValidKey(std::string_view key)
{
    // Sixteen bytes are 24 characters of base64, padding included.
    constexpr std::size_t kKeyCharacters = 24;
    if (key.size() != kKeyCharacters)
        return false;
    base64_decode_ctx context;
    base64_decode_init(&context);
    std::uint8_t decoded[BASE64_DECODE_LENGTH(kKeyCharacters)];
    std::size_t length = sizeof decoded;
    if (!base64_decode_update(&context, &length, decoded, key.size(), key.data()) ||
        !base64_decode_final(&context))
        return false;
    // Twenty-four characters can also decode to 18 bytes without padding or 17 with one "=", so
    // the decoded length is checked as well.
    return length == kKeyBytes;
}

// Hashes the key as the text it came as, not decoded. The 20 bytes of SHA-1 become 28 characters,
// with no terminator, hence the explicit length.
std::string AcceptKey(std::string_view key)
{
    std::string text(key);
    text += kHandshakeGuid;
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&context, sizeof digest, digest);
    char encoded[BASE64_ENCODE_RAW_LENGTH(SHA1_DIGEST_SIZE)];
    base64_encode_raw(encoded, sizeof digest, digest);
    return std::string(encoded, sizeof encoded);
}

// Any return before the end leaves `consumed` at 0. A masked text frame "Hi" starts 0x81 0x82,
// then come four mask bytes and two of payload, so `consumed` is 8.
ReadResult ReadClientFrame(std::string_view bytes, std::size_t largestPayload)
{
    ReadResult result;
    if (bytes.size() < 2)
        return result;
    const auto first = static_cast<std::uint8_t>(bytes[0]);
    const auto second = static_cast<std::uint8_t>(bytes[1]);
    const std::uint8_t opcode = first & 0x0F;
    const bool masked = (second & 0x80) != 0;
    if ((first & 0x70) != 0 || !IsKnown(opcode) || !masked) {
        result.status = ReadStatus::Malformed;
        return result;
    }
    const bool control = (opcode & 0x08) != 0;
    std::size_t at = 2;
    std::uint64_t length = second & 0x7F;
    if (length >= 126) {
        const std::size_t extra = length == 126 ? 2 : 8;
        // Refused at once, without waiting for length bytes that could not make it valid.
        if (control) {
            result.status = ReadStatus::Malformed;
            return result;
        }
        if (bytes.size() < at + extra)
            return result;
        // The length is big-endian: bytes 0x01 0x00 give 256, and the mask then starts at byte 4.
        length = 0;
        for (std::size_t i = 0; i < extra; ++i)
            length = (length << 8) | static_cast<std::uint8_t>(bytes[at + i]);
        at += extra;
    }
    // A control frame must be whole, so its final bit has to be set.
    if (control && ((first & 0x80) == 0 || length > kLongestControlPayload)) {
        result.status = ReadStatus::Malformed;
        return result;
    }
    // Judged from the header alone, before the payload arrives. It also bounds `length` ahead of
    // the sum and the resize below.
    if (length > largestPayload) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    constexpr std::size_t kMaskBytes = 4;
    if (bytes.size() - at < kMaskBytes + length)
        return result;
    const std::string_view mask = bytes.substr(at, kMaskBytes);
    at += kMaskBytes;
    result.frame.final = (first & 0x80) != 0;
    result.frame.opcode = static_cast<Opcode>(opcode);
    result.frame.payload.resize(static_cast<std::size_t>(length));
    // The mask repeats every four bytes: payload byte 4 is combined with mask byte 0 again.
    for (std::size_t i = 0; i < length; ++i)
        result.frame.payload[i] = static_cast<char>(bytes[at + i] ^ mask[i % kMaskBytes]);
    result.consumed = at + static_cast<std::size_t>(length);
    result.status = ReadStatus::Read;
    return result;
}

std::string ServerFrame(Opcode opcode, std::string_view payload)
{
    std::string frame;
    frame.reserve(payload.size() + 10);
    frame += static_cast<char>(0x80 | static_cast<std::uint8_t>(opcode));
    // Sixty-four bits wide, so that the shift by 56 below is valid even where size_t is narrower.
    const std::uint64_t length = payload.size();
    if (length < 126) {
        frame += static_cast<char>(length);
    } else if (length <= 0xFFFF) {
        // A payload of 200 bytes is announced as 126, 0, 200; one of 70000 as 127, 0, 0, 0, 0, 0,
        // 1, 17, 112.
        frame += static_cast<char>(126);
        frame += static_cast<char>(length >> 8);
        frame += static_cast<char>(length & 0xFF);
    } else {
        frame += static_cast<char>(127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += static_cast<char>((length >> shift) & 0xFF);
    }
    frame += payload;
    return frame;
}

// The code goes high byte first: 1002 is 3, 234. The reason is cut to 123 bytes, so that the two
// together fit a control frame.
std::string ClosePayload(std::uint16_t code, std::string_view reason)
{
    std::string payload;
    payload += static_cast<char>(code >> 8);
    payload += static_cast<char>(code & 0xFF);
    payload += reason.substr(0, kLongestControlPayload - 2);
    return payload;
}

}  // namespace session::websocket
