// SETUP.EXE on the Tonewave 16 driver CD (D:\SOUNDCD): a sound card's setup program of 1993, the
// kind of installation that Varnock watches. It puts the card's folder in the Windows directory
// and its driver in the system directory, names the driver under [drivers] in SYSTEM.INI and
// adds the card's folder to the PATH line of AUTOEXEC.BAT.
#include "dos.h"
#include "file_replace.h"
#include "lzexpand.h"
#include "windows.h"

#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

static const char kCaption[] = "Tonewave 16 Setup";
static char WindowsDir[100];
static char SystemDir[100];
static char CardDir[100];

static void Fail(const char* Text)
{
    MessageBox(NULL, Text, kCaption, MB_OK | MB_ICONSTOP);
}

// Copies a file from the CD, expanding it when it is stored compressed. Like every file this
// system writes over another, the copy is made whole under a name of its own and only then
// takes the file's name (file_replace.h).
static BOOL CopyFromCD(const char* Source, const char* Destination)
{
    OFSTRUCT SourceOf, DestinationOf;
    dos::FileReplacement Replacement;
    std::string Holding = Replacement.Add(Destination);
    int hSource = LZOpenFile(Source, &SourceOf, OF_READ);
    if (hSource < 0)
        return FALSE;
    if (Holding.empty() || !Replacement.Begin()) {
        LZClose(hSource);
        return FALSE;
    }
    int hDestination = LZOpenFile(Holding.c_str(), &DestinationOf, OF_CREATE);
    LONG Result = LZCopy(hSource, hDestination);
    if (Result >= 0 && dos::_commit(hDestination) != 0)
        Result = -1;
    LZClose(hSource);
    LZClose(hDestination);
    if (Result < 0 || !Replacement.Commit() || !Replacement.Finish()) {
        Replacement.Abandon();
        return FALSE;
    }
    return TRUE;
}

static BOOL ReadLines(const char* Path, std::vector<std::string>& Lines)
{
    char Line[256];
    dos::FILE* File = dos::fopen(Path, "rt");
    if (!File)
        return FALSE;
    while (dos::fgets(Line, sizeof Line, File)) {
        size_t Length = strlen(Line);
        if (Length && Line[Length - 1] == '\n')
            Line[Length - 1] = 0;
        Lines.push_back(Line);
    }
    BOOL Read = !dos::ferror(File);
    dos::fclose(File);
    return Read;
}

// The lines replace the file the safe way: written whole under a name of its own, then renamed.
static BOOL WriteLines(const char* Path, const std::vector<std::string>& Lines)
{
    dos::FileReplacement Replacement;
    std::string Holding = Replacement.Add(Path);
    dos::FILE* File =
        !Holding.empty() && Replacement.Begin() ? dos::fopen(Holding.c_str(), "wt") : NULL;
    if (!File) {
        Replacement.Abandon();
        return FALSE;
    }
    BOOL Written = TRUE;
    for (const std::string& Line : Lines)
        if (dos::fputs(Line.c_str(), File) < 0 || dos::fputs("\n", File) < 0)
            Written = FALSE;
    if (dos::fflush(File) != 0 || dos::_commit(dos::fileno(File)) != 0)
        Written = FALSE;
    if (dos::fclose(File) != 0)
        Written = FALSE;
    if (!Written || !Replacement.Commit() || !Replacement.Finish()) {
        Replacement.Abandon();
        return FALSE;
    }
    return TRUE;
}

// wave=twave.drv at the end of the [drivers] section, which is made when there is none.
static BOOL AddDriverLine(void)
{
    char Path[100];
    std::vector<std::string> Lines;
    strcpy(Path, WindowsDir);
    strcat(Path, "\\SYSTEM.INI");
    if (!ReadLines(Path, Lines))
        return FALSE;
    size_t Section = Lines.size();
    for (size_t i = 0; i < Lines.size(); i++)
        if (strcasecmp(Lines[i].c_str(), "[drivers]") == 0)
            Section = i;
    if (Section == Lines.size()) {
        Lines.push_back("[drivers]");
        Lines.push_back("wave=twave.drv");
        return WriteLines(Path, Lines);
    }
    size_t End = Section + 1;
    while (End < Lines.size() && !Lines[End].empty() && Lines[End][0] != '[')
        End++;
    for (size_t i = Section + 1; i < End; i++)
        if (strcasecmp(Lines[i].c_str(), "wave=twave.drv") == 0)
            return TRUE;
    Lines.insert(Lines.begin() + End, "wave=twave.drv");
    return WriteLines(Path, Lines);
}

// The card's folder at the end of the PATH line.
static BOOL AddCardToPath(void)
{
    std::vector<std::string> Lines;
    if (!ReadLines("C:\\AUTOEXEC.BAT", Lines))
        return FALSE;
    BOOL Found = FALSE;
    for (std::string& Line : Lines) {
        if (strncasecmp(Line.c_str(), "PATH ", 5) != 0 &&
            strncasecmp(Line.c_str(), "PATH=", 5) != 0)
            continue;
        Found = TRUE;
        if (strcasestr(Line.c_str(), CardDir) == NULL)
            Line = Line + ";" + CardDir;
    }
    if (!Found)
        Lines.push_back(std::string("PATH ") + CardDir);
    return WriteLines("C:\\AUTOEXEC.BAT", Lines);
}

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine,
                                 int nCmdShow)
{
    char Destination[100];

    if (MessageBox(
            NULL,
            "Setup installs the Tonewave 16 sound card driver for Windows.\n\n"
            "It copies the driver into your Windows system directory and the card's tools "
            "into the directory TONEWAVE of your Windows directory, and it changes SYSTEM.INI "
            "and AUTOEXEC.BAT.",
            kCaption, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return 0;

    GetWindowsDirectory(WindowsDir, sizeof WindowsDir);
    GetSystemDirectory(SystemDir, sizeof SystemDir);
    strcpy(CardDir, WindowsDir);
    strcat(CardDir, "\\TONEWAVE");

    if (dos::access(CardDir, 0) != 0 && dos::mkdir(CardDir) != 0) {
        std::string Text = std::string("Setup cannot create the directory ") + CardDir + ".";
        Fail(Text.c_str());
        return 1;
    }
    strcpy(Destination, CardDir);
    strcat(Destination, "\\TONEWAVE.TXT");
    if (!CopyFromCD("TONEWAVE.TXT", Destination)) {
        Fail("Setup cannot copy TONEWAVE.TXT.");
        return 1;
    }
    strcpy(Destination, SystemDir);
    strcat(Destination, "\\TWAVE.DRV");
    if (!CopyFromCD("TWAVE.DRV", Destination)) {
        Fail("Setup cannot copy the driver TWAVE.DRV.");
        return 1;
    }
    if (!AddDriverLine()) {
        Fail("Setup cannot change SYSTEM.INI.");
        return 1;
    }
    if (!AddCardToPath()) {
        Fail("Setup cannot change AUTOEXEC.BAT.");
        return 1;
    }
    MessageBox(NULL, "The Tonewave 16 driver is installed. Restart Windows to use it.", kCaption,
               MB_OK | MB_ICONINFORMATION);
    return 0;
}
