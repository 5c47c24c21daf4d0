/*
 * Serves long multiline texts to the page in parts. `ShownInParts` decides which edits are sent as
 * a summary, `LinesSummary` makes it, and `EditLinesAnswer` returns a range of lines with the
 * current revision, which the page sends back when it types into them. The first two rely on the
 * caller's lock; the last takes it itself.
 */
#include "display/web/web_long_text.h"

#include "display/text_encoding.h"
#include "kernel/scheduler.h"
#include "session/web_display.h"
#include "user/controls/edit_data.h"
#include "user/window.h"

#include <mutex>

namespace session {

namespace {
std::optional<std::uint64_t> Number(const std::string& text)
{
    // Nineteen digits always fit 64 bits, so `stoull` can't overflow; signs and spaces are
    // refused.
    if (text.empty() || text.size() > 19 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoull(text);
}

web::Answer Refusal(int status, const std::string& why)
{
    return web::Answer{status, "text/plain; charset=utf-8", why + "\n"};
}
}  // namespace

bool ShownInParts(const plat::Window& window)
{
    // The limit counts bytes in the programs' code page, and a text of exactly that size still
    // goes whole.
    return window.className == "EDIT" && (window.style & ES_MULTILINE) &&
           window.text.size() > kWholeTextLimit;
}

nlohmann::json LinesSummary(plat::Window& window)
{
    return {{"count", plat::EditLinesOf(window).Count()}, {"revision", window.textRevision}};
}

web::Answer web::EditLinesAnswer(const std::string& windowText, const std::string& firstText,
                                 const std::string& countText)
{
    auto handle = Number(windowText), first = Number(firstText), count = Number(countText);
    if (!handle || !first || !count)
        return Refusal(400, "lines needs window, first and count as numbers");
    // Held to the end, as `window` and `lines` refer to the session's own data.
    std::lock_guard lock(plat::TheScheduler().Mutex());
    plat::Window* window =
        plat::FindWindowRecord(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(*handle)));
    if (!window || window->className != "EDIT" || !(window->style & ES_MULTILINE))
        return Refusal(404, "no such multiline edit");
    const plat::TextLines& lines = plat::EditLinesOf(*window);
    nlohmann::json shown = nlohmann::json::array();
    // With 5000 lines, `first` 4900 and `count` 300, `end` is 5000 and 100 lines go out.
    std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(
        *first + std::min<std::uint64_t>(*count, kLinesPerRequest), lines.Count()));
    // A `first` beyond the text is cut to `end`, which gives an empty list and not an error.
    for (std::size_t line = static_cast<std::size_t>(std::min<std::uint64_t>(*first, end));
         line < end; ++line)
        shown.push_back(plat::AnsiToUtf8(lines.Line(window->text, line)));
    nlohmann::json answer{{"revision", window->textRevision},
                          {"count", lines.Count()},
                          {"first", *first},
                          {"lines", std::move(shown)}};
    return web::Answer{200, "application/json; charset=utf-8",
                       answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

}  // namespace session
