// The session's printer: device contexts that collect a document's text, and the documents
// printed, which the displays show (the web page opens the browser's print dialog for one).
#pragma once

#include "windows.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace plat {

struct PrintedDocument {
    std::uint64_t sequence = 0;  // from 1, in the order the documents were printed
    std::string name;            // ANSI, as StartDoc named it
    std::string text;            // ANSI; lines end in "\n", pages in "\f"
};

// The documents printed most recently, oldest first. With the session lock held.
const std::deque<PrintedDocument>& PrintedDocuments();

// Whether a device context is a printer's; TextOut and DrawText then add to its document.
bool IsPrinterDC(HDC dc);
void PrintText(HDC dc, std::string_view text);

}  // namespace plat
