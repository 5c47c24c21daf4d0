/*
 * Turns an item's command line into one that WinExec can start. RunItem takes the first word as
 * the file, asks ProgramOf what runs it, puts that program in front when the file is a document,
 * changes the current directory and starts the result. FindProgramFile stands apart from this
 * path: it looks for a program's file on disk, while RunItem leaves the search for a bare name to
 * WinExec. The current drive and directory are Program Manager's own and stay changed after a run.
 */
#include "item_programs.h"

#include "dos.h"
#include "program_manager.h"

#include <strings.h>

#include <cctype>

namespace {

std::string Extension(const std::string& file)
{
    std::size_t dot = file.rfind('.');
    std::size_t slash = file.find_last_of("\\:");
    // A dot before the last separator belongs to a directory: C:\A.B\FILE has its dot at 4 and its
    // backslash at 6, so it has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    return file.substr(dot + 1);
}

bool ExtensionIs(const std::string& file, std::initializer_list<const char*> extensions)
{
    std::string extension = Extension(file);
    for (const char* known : extensions)
        if (strcasecmp(extension.c_str(), known) == 0)
            return true;
    return false;
}

std::string Trimmed(const std::string& text)
{
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

std::string WindowsFolder()
{
    char folder[100];
    GetWindowsDirectory(folder, sizeof folder);
    return folder;
}

// The program that WIN.INI's [Extensions] section names for an extension: "txt=notepad.exe ^.txt".
std::string AssociatedProgram(const std::string& extension)
{
    char value[128];
    if (extension.empty() ||
        !GetProfileString("Extensions", extension.c_str(), "", value, sizeof value))
        return "";
    // Only the program is kept from "notepad.exe ^.txt"; RunItem adds the document's name itself.
    return FirstWord(value);
}

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos)
        return "";
    // The root keeps its backslash: C:\FILE.EXE gives C:\, since C: alone would mean the drive's
    // current directory. C:\VARNOCK\varnock.exe gives C:\VARNOCK.
    return slash == 2 && path[1] == ':' ? path.substr(0, 3) : path.substr(0, slash);
}

// Makes a directory Program Manager's current one, so that a program it starts by name starts
// there.
void ChangeDirectory(const std::string& directory)
{
    // On DOS, chdir sets a drive's directory without making that drive current, so the drive is
    // chosen first. Drives count from 1 for A, so c: gives 3.
    if (directory.size() >= 2 && directory[1] == ':') {
        unsigned drives;
        dos::_dos_setdrive(
            static_cast<unsigned>(std::toupper(static_cast<unsigned char>(directory[0])) - 'A' + 1),
            &drives);
    }
    dos::chdir(directory.c_str());
}

}  // namespace

std::string FirstWord(const std::string& commandLine)
{
    std::string line = Trimmed(commandLine);
    return line.substr(0, line.find_first_of(" \t"));
}

bool IsProgramFile(const std::string& file)
{
    return ExtensionIs(file, {"EXE", "DLL"});
}

std::string ProgramOf(const std::string& file)
{
    if (ExtensionIs(file, {"EXE", "COM", "BAT", "PIF"}))
        return file;
    return AssociatedProgram(Extension(file));
}

std::string FindProgramFile(const std::string& program)
{
    if (program.empty())
        return "";
    // A name with a directory or drive is tested only where it points; mode 0 asks just whether
    // the file exists.
    if (program.find_first_of("\\:") != std::string::npos)
        return dos::access(program.c_str(), 0) == 0 ? program : "";
    for (const std::string& folder : {WindowsFolder(), WindowsFolder() + "\\SYSTEM"}) {
        std::string path = folder + "\\" + program;
        if (dos::access(path.c_str(), 0) == 0)
            return path;
    }
    return "";
}

void RunItem(HWND owner, const TProgramItem& item)
{
    std::string file = FirstWord(item.command);
    std::string program = ProgramOf(file);
    if (program.empty()) {
        std::string text = "No program is associated with " + file +
                           ". An item can open a document only with a program that WIN.INI's "
                           "[Extensions] section names for its extension.";
        MessageBox(owner, text.c_str(), kProgmanCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A program keeps its command line with the arguments. A document's whole command line follows
    // its program: notepad.exe C:\VARNOCK\readme.txt.
    std::string commandLine =
        program == file ? item.command : program + " " + Trimmed(item.command);
    // The fallback is the folder of the item's file, not of the associated program; a bare file
    // name gives none, and the current directory stays.
    std::string directory = item.directory.empty() ? FolderOf(file) : item.directory;
    if (!directory.empty())
        ChangeDirectory(directory);
    // WinExec reports failure by a value of 32 or less.
    if (WinExec(commandLine.c_str(), SW_SHOWNORMAL) <= 32) {
        std::string text =
            "Cannot run " + commandLine + ": the program is missing or is not a Windows program.";
        MessageBox(owner, text.c_str(), kProgmanCaption, MB_OK | MB_ICONEXCLAMATION);
    }
}
