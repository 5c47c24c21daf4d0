// WebSocket frames as the page and the server exchange them: the page's come masked, the
// server's go unmasked, and a message is one text frame. Control frames (ping, pong, close) may
// come between messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace session::websocket {

// Whether a client's Sec-WebSocket-Key is one: sixteen bytes in base64.
bool ValidKey(std::string_view key);
// The Sec-WebSocket-Accept that answers the key.
std::string AcceptKey(std::string_view key);

enum class Opcode : std::uint8_t {
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
    Close = 0x8,
    Ping = 0x9,
    Pong = 0xA,
};

struct Frame {
    bool final = true;
    Opcode opcode = Opcode::Text;
    std::string payload;  // unmasked
};

enum class ReadStatus {
    Read,        // `frame` is the first frame, `consumed` bytes long
    Incomplete,  // more bytes must come
    Malformed,   // no client's frame: unmasked, reserved bits or opcodes, a long control frame
    TooLarge,    // its payload is longer than allowed
};

struct ReadResult {
    ReadStatus status = ReadStatus::Incomplete;
    Frame frame;
    std::size_t consumed = 0;
};

// The client's frame at the start of `bytes`, its payload at most `largestPayload` long.
ReadResult ReadClientFrame(std::string_view bytes, std::size_t largestPayload);
// A frame of the server's.
std::string ServerFrame(Opcode opcode, std::string_view payload);
// The payload of a close frame: its status code and reason.
std::string ClosePayload(std::uint16_t code, std::string_view reason = {});

}  // namespace session::websocket
