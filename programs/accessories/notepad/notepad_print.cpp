// NOTEPAD.EXE's Print: the text as one document on the printer of WIN.INI's device= line
// ("HP LaserJet III,HPPCL5A,LPT1:": device, driver, port). The printer lays the text out on its
// pages.
#include "notepad.h"

#include <cstdio>
#include <cstring>

static void Refuse(const char* text)
{
    MessageBox(g_window, text, kNotepad, MB_OK | MB_ICONEXCLAMATION);
}

void PrintText()
{
    char device[160];
    GetProfileString("windows", "device", "", device, sizeof device);
    // Zeros written over the two commas cut the one buffer into three strings: "HP LaserJet
    // III,HPPCL5A,LPT1:" leaves device "HP LaserJet III", driver "HPPCL5A" and port "LPT1:". An
    // entry with fewer than two commas is refused before anything is cut.
    char* driver = std::strchr(device, ',');
    char* port = driver ? std::strchr(driver + 1, ',') : NULL;
    if (!driver || !port) {
        Refuse("Notepad cannot print: WIN.INI names no printer.");
        return;
    }
    *driver++ = 0;
    *port++ = 0;
    // CreateDC takes the driver before the device, the reverse of their order in WIN.INI.
    HDC printer = CreateDC(driver, device, port, NULL);
    if (!printer) {
        Refuse("Notepad cannot print: the printer does not answer.");
        return;
    }

    char title[160];
    GetWindowText(g_window, title, sizeof title);
    DOCINFO document;
    std::memset(&document, 0, sizeof document);
    document.cbSize = sizeof document;
    document.lpszDocName = title;
    std::string text = EditText();
    bool printed = StartDoc(printer, &document) > 0;
    if (printed) {
        RECT page = {0, 0, 0, 0};
        // The chain stops at the first call that fails, so EndPage runs only after a page was
        // started and drawn. A document that StartDoc opened then leaves by EndDoc or by AbortDoc,
        // not by both.
        printed = StartPage(printer) > 0 &&
                  DrawText(printer, text.c_str(), (int)text.size(), &page,
                           DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS) > 0 &&
                  EndPage(printer) > 0;
        if (printed)
            printed = EndDoc(printer) > 0;
        else
            AbortDoc(printer);
    }
    DeleteDC(printer);
    if (!printed)
        Refuse("Notepad could not print the text.");
}
