// The secret that every request to the web display carries.
#pragma once

#include <filesystem>
#include <string>

namespace session {

// 128 random bits from /dev/urandom as 32 lower-case hex digits; empty when it cannot be read.
std::string NewWebToken();

// The token that the machine keeps in its folder (the file web-token, readable by its owner
// only), so that the desktop's address stays the same from one session to the next; a new one
// when `renew` is set or the kept one cannot be trusted (not the owner's, readable by others,
// not a plain file, malformed), which then replaces it. Empty when no token can be made; a
// token that cannot be kept is still given, with the reason in `warning`.
std::string KeptWebToken(const std::filesystem::path& machine, bool renew, std::string& warning);

// Compares without stopping at the first difference, so the time a refusal takes tells
// nothing about how much of a guess was right.
bool SameToken(const std::string& a, const std::string& b);

}  // namespace session
