// WebSocket frames: the handshake's keys, the page's masked frames read whole or not at all,
// and the server's frames.
#include "web_socket_frames.h"

#include <gtest/gtest.h>

#include <string>

namespace session::websocket {
namespace {

// A client's frame: the first byte as given, masked with `mask`.
std::string ClientFrame(std::uint8_t first, const std::string& payload,
                        const std::string& mask = "\x37\xfa\x21\x3d")
{
    std::string frame(1, static_cast<char>(first));
    if (payload.size() < 126) {
        frame += static_cast<char>(0x80 | payload.size());
    } else {
        frame += static_cast<char>(0x80 | 126);
        frame += static_cast<char>(payload.size() >> 8);
        frame += static_cast<char>(payload.size() & 0xFF);
    }
    frame += mask;
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame += static_cast<char>(payload[i] ^ mask[i % 4]);
    return frame;
}

TEST(WebSocketFrames, HandshakeKeys)
{
    // The example of the protocol's definition.
    EXPECT_TRUE(ValidKey("dGhlIHNhbXBsZSBub25jZQ=="));
    EXPECT_EQ(AcceptKey("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    for (const char* bad : {"", "dGhlIHNhbXBsZSBub25jZQ", "dGhlIHNhbXBsZSBub25jZQ=!",
                            "dGhlIHNhbXBsZSBub25jZSBv", "not a key at all, is it?"})
        EXPECT_FALSE(ValidKey(bad)) << bad;
}

TEST(WebSocketFrames, ClientFramesAreReadWholeAndUnmasked)
{
    const std::string text = "{\"action\":\"click\",\"window\":48}";
    const std::string longer(300, 'x');
    for (const std::string& payload : {text, longer, std::string()}) {
        const std::string frame = ClientFrame(0x81, payload);
        // Every cut short is incomplete; the whole frame, with the next one's start behind it,
        // is read to its end.
        for (std::size_t size = 0; size < frame.size(); ++size)
            EXPECT_EQ(ReadClientFrame(std::string_view(frame).substr(0, size), 1024).status,
                      ReadStatus::Incomplete)
                << size;
        ReadResult read = ReadClientFrame(frame + "\x81", 1024);
        ASSERT_EQ(read.status, ReadStatus::Read);
        EXPECT_EQ(read.consumed, frame.size());
        EXPECT_TRUE(read.frame.final);
        EXPECT_EQ(read.frame.opcode, Opcode::Text);
        EXPECT_EQ(read.frame.payload, payload);
    }
}

TEST(WebSocketFrames, WhatNoClientSendsIsRefused)
{
    std::string unmasked = ClientFrame(0x81, "hello");
    unmasked[1] = static_cast<char>(unmasked[1] & 0x7F);
    std::string longPing = ClientFrame(0x89, std::string(126, 'p'));
    struct Case {
        std::string frame;
        ReadStatus status;
    } cases[] = {
        {unmasked, ReadStatus::Malformed},
        {ClientFrame(0xC1, "reserved bit"), ReadStatus::Malformed},
        {ClientFrame(0x83, "opcode 3"), ReadStatus::Malformed},
        {ClientFrame(0x09, "a ping cut in two"), ReadStatus::Malformed},
        {longPing, ReadStatus::Malformed},
        {ClientFrame(0x81, std::string(200, 'x')), ReadStatus::TooLarge},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadClientFrame(c.frame, 100).status, c.status) << c.frame;
    // A frame longer than allowed is refused from its length alone, before its bytes come.
    EXPECT_EQ(ReadClientFrame(std::string("\x81\xFF\0\0\0\0\x10\0\0\0", 10), 1 << 20).status,
              ReadStatus::TooLarge);
}

TEST(WebSocketFrames, ServerFramesCarryTheirLength)
{
    struct Case {
        std::size_t size;
        std::string header;
    } cases[] = {
        {0, std::string("\x81\x00", 2)},
        {125, "\x81\x7D"},
        {126, std::string("\x81\x7E\x00\x7E", 4)},
        {70000, std::string("\x81\x7F\0\0\0\0\0\x01\x11\x70", 10)},
    };
    for (const Case& c : cases) {
        const std::string frame = ServerFrame(Opcode::Text, std::string(c.size, 'a'));
        EXPECT_EQ(frame.substr(0, c.header.size()), c.header) << c.size;
        EXPECT_EQ(frame.size(), c.header.size() + c.size) << c.size;
    }
    EXPECT_EQ(ClosePayload(1001, "bye"), std::string("\x03\xE9") + "bye");
}

}  // namespace
}  // namespace session::websocket
