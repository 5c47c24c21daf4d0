// The secret that every request to the web display carries.
#pragma once

#include <string>

namespace session {

// 128 random bits from /dev/urandom as 32 lower-case hex digits; empty when it cannot be read.
std::string NewWebToken();

// Compares without stopping at the first difference, so the time a refusal takes tells
// nothing about how much of a guess was right.
bool SameToken(const std::string& a, const std::string& b);

}  // namespace session
