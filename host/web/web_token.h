// The secret that every request to the web display carries.
#pragma once

#include "outcome.h"

#include <filesystem>
#include <string>

namespace session {

// 128 random bits from /dev/urandom as 32 lower-case hex digits.
outcome::Result<std::string> NewWebToken();

// The token that the machine keeps in its folder (the file web-token, readable by its owner
// only), so that the desktop's address stays the same from one session to the next; a new one
// when `renew` is set or the kept one cannot be trusted (not the owner's, readable by others,
// not a plain file, malformed), which then replaces it. A token that cannot be kept is still
// given, with the reason in `kept`; an error when no token can be made.
struct WebToken {
    std::string value;
    outcome::Result<> kept;  // the address then changes with every session
};
outcome::Result<WebToken> KeptWebToken(const std::filesystem::path& machine, bool renew);

// Compares without stopping at the first difference, so the time a refusal takes tells
// nothing about how much of a guess was right.
bool SameToken(const std::string& a, const std::string& b);

}  // namespace session
