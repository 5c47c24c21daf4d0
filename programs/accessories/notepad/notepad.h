// What NOTEPAD.EXE's parts share: its window, its edit control and the file it shows.
#pragma once

#include "windows.h"

#include <string>

extern const char kNotepad[];  // the caption of its message boxes

extern HWND g_window;
extern HWND g_edit;

// The text that the edit control holds.
std::string EditText();

// Prints the text on the printer that WIN.INI names, as one document with the window's caption
// as its name; tells the person when it cannot.
void PrintText();
