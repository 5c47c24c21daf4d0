// Documents printed, on the page: the snapshot names the newest ones, and the page asks for the
// text of one it has not printed yet (api/printed) and opens the browser's print dialog for it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace session {

// With the session lock held: [{"sequence": N, "name": "..."}], oldest first.
nlohmann::json PrintedJson();

// The answer to api/printed?sequence=N is web::PrintedAnswer (session/web_display.h): the
// document's text, UTF-8, lines ending in "\n" and pages in "\f"; 404 when it is no longer kept.

}  // namespace session
