/*
 * Gives the page the printed documents in two steps: numbers and names for the snapshot, then the
 * text of one document on request.
 */
#include "display/web/web_printed.h"

#include "display/text_encoding.h"
#include "gdi/printer.h"
#include "kernel/scheduler.h"
#include "session/web_display.h"

#include <mutex>

namespace session {

nlohmann::json PrintedJson()
{
    nlohmann::json printed = nlohmann::json::array();
    for (const plat::PrintedDocument& document : plat::PrintedDocuments())
        printed.push_back(
            {{"sequence", document.sequence}, {"name", plat::AnsiToUtf8(document.name)}});
    return printed;
}

web::Answer web::PrintedAnswer(const std::string& sequence)
{
    std::lock_guard lock(plat::TheScheduler().Mutex());
    // The numbers are compared as text, so the request needs no parsing: "07" or an empty sequence
    // matches no document and gets the 404.
    for (const plat::PrintedDocument& document : plat::PrintedDocuments())
        if (std::to_string(document.sequence) == sequence)
            return Answer{200, "text/plain; charset=utf-8", plat::AnsiToUtf8(document.text)};
    return Answer{404, "text/plain; charset=utf-8", "no such document\n"};
}

}  // namespace session
