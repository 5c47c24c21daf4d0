// Long texts of multiline edits on the page. A snapshot carries every control's text, and a
// report of a million lines would make every snapshot tens of megabytes: so a multiline edit
// whose text is longer than kWholeTextLimit goes in the snapshot as its number of lines and a
// revision that moves with every change of its text, and the page asks for the lines it shows,
// around its scroll position (api/lines). The control keeps the whole text; typing there hands
// over the new text of the lines the page held (web_input.h).
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace plat {
struct Window;
}

namespace session {

constexpr std::size_t kWholeTextLimit = 64 * 1024;
// The most lines one request brings.
constexpr std::size_t kLinesPerRequest = 2000;

// With the session lock held.
bool ShownInParts(const plat::Window& window);
// {"count": lines, "revision": the text's revision}
nlohmann::json LinesSummary(plat::Window& window);

// The answer to api/lines?window=H&first=F&count=C is web::EditLinesAnswer
// (session/web_display.h):
//   {"revision": R, "count": N, "first": F, "lines": ["...", ...]}
// with lines [F, F + C) as far as the text has them, UTF-8 and without their line ends; 404
// when the window is no multiline edit, 400 when the numbers are not numbers.

}  // namespace session
