// What an item runs, and running it: a program by its command line, a document with the
// program that WIN.INI's [Extensions] section names for its extension (txt=notepad.exe ^.txt).
#pragma once

#include "program_group.h"
#include "windows.h"

#include <string>

// The file a command line names: its first word.
std::string FirstWord(const std::string& commandLine);
// Whether a file is a Windows program or library by its extension (.EXE, .DLL).
bool IsProgramFile(const std::string& file);
// The program that runs a file: the file itself when it is a program (.EXE, .COM, .BAT, .PIF),
// else the one associated with its extension; empty when there is none.
std::string ProgramOf(const std::string& file);
// Where a program is: the name as given when it has a directory, else found in the Windows
// directory or its SYSTEM directory. Empty when it is in none of them.
std::string FindProgramFile(const std::string& program);
// Runs the item in its working directory (its program's, or its document's, when it names
// none); tells the person when it cannot.
void RunItem(HWND owner, const TProgramItem& item);
