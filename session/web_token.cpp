/*
 * Turns random bytes into a hex token and compares two tokens. SameToken finds two empty strings
 * equal, so an empty result from NewWebToken has to be caught before any comparison.
 */
#include "web_token.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace session {

std::string NewWebToken() {
    std::array<std::uint8_t, 16> bytes{};
    std::ifstream random("/dev/urandom", std::ios::binary);
    if (!random.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (std::uint8_t byte : bytes) {
        // The high half goes first and a leading zero is kept: 0x0A becomes "0a".
        token += kHex[byte >> 4];
        token += kHex[byte & 0x0F];
    }
    return token;
}

bool SameToken(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace session
