// The printer: CreateDC, StartDoc, StartPage, EndPage, EndDoc. A document's text is gathered
// as the program draws it and handed to the displays when the document ends, with a
// transcript line: print "NAME" LINES.
#include "gdi/printer.h"

#include "display/text_encoding.h"
#include "kernel/session.h"
#include "kernel/session_lock.h"

#include <algorithm>
#include <map>

namespace plat {

namespace {
// Documents kept for the displays: a page asks for the one it has not printed yet soon after
// it was printed, and a long document is large.
constexpr std::size_t kDocumentsKept = 2;
// Printer device contexts have handles above those of windows, which are also device contexts.
constexpr uintptr_t kFirstPrinterDC = 0x10000;

struct PrinterDC {
    bool printing = false;
    std::string name;
    std::string text;
};

std::map<uintptr_t, PrinterDC> g_printers;
uintptr_t g_nextPrinter = kFirstPrinterDC;
std::deque<PrintedDocument> g_documents;
std::uint64_t g_sequence = 0;

PrinterDC* PrinterOf(HDC dc)
{
    auto it = g_printers.find(reinterpret_cast<uintptr_t>(dc));
    return it == g_printers.end() ? nullptr : &it->second;
}

PrinterDC* Printing(HDC dc)
{
    PrinterDC* printer = PrinterOf(dc);
    return printer && printer->printing ? printer : nullptr;
}
}  // namespace

const std::deque<PrintedDocument>& PrintedDocuments()
{
    PLAT_REQUIRE_SESSION_LOCK();
    return g_documents;
}

bool IsPrinterDC(HDC dc)
{
    return PrinterOf(dc) != nullptr;
}

void PrintText(HDC dc, std::string_view text)
{
    PrinterDC* printer = Printing(dc);
    if (!printer)
        return;
    // Line ends as drawn (CR LF in a program's text) become one "\n" each.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        printer->text += text[i] == '\r' ? '\n' : text[i];
    }
    // A text drawn is a line, or lines, of its own.
    if (text.empty() || (text.back() != '\n' && text.back() != '\r'))
        printer->text += '\n';
}

}  // namespace plat

using namespace plat;

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*)
{
    PLAT_REQUIRE_SESSION_LOCK();
    // Programs draw on the screen through their windows' device contexts only.
    if (driver && std::string_view(driver) == "DISPLAY")
        return nullptr;
    uintptr_t handle = g_nextPrinter++;
    g_printers[handle] = PrinterDC{};
    return reinterpret_cast<HDC>(handle);
}

BOOL DeleteDC(HDC dc)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return g_printers.erase(reinterpret_cast<uintptr_t>(dc)) ? TRUE : FALSE;
}

int StartDoc(HDC dc, const DOCINFO* info)
{
    PLAT_REQUIRE_SESSION_LOCK();
    PrinterDC* printer = PrinterOf(dc);
    if (!printer || printer->printing)
        return -1;
    printer->printing = true;
    printer->name = info && info->lpszDocName ? info->lpszDocName : "";
    printer->text.clear();
    return 1;
}

int StartPage(HDC dc)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return Printing(dc) ? 1 : -1;
}

int EndPage(HDC dc)
{
    PLAT_REQUIRE_SESSION_LOCK();
    PrinterDC* printer = Printing(dc);
    if (!printer)
        return -1;
    printer->text += '\f';
    return 1;
}

int AbortDoc(HDC dc)
{
    PLAT_REQUIRE_SESSION_LOCK();
    PrinterDC* printer = Printing(dc);
    if (!printer)
        return -1;
    printer->printing = false;
    printer->text.clear();
    return 1;
}

int EndDoc(HDC dc)
{
    PLAT_REQUIRE_SESSION_LOCK();
    PrinterDC* printer = Printing(dc);
    if (!printer)
        return -1;
    printer->printing = false;
    // The last page's end is no page break.
    if (!printer->text.empty() && printer->text.back() == '\f')
        printer->text.pop_back();
    PrintedDocument document{++g_sequence, std::move(printer->name), std::move(printer->text)};
    auto lines = std::count(document.text.begin(), document.text.end(), '\n');
    g_documents.push_back(std::move(document));
    if (g_documents.size() > kDocumentsKept)
        g_documents.pop_front();
    Record("print " + QuoteAnsi(g_documents.back().name) + " " + std::to_string(lines));
    ScreenChanged();
    return 1;
}
