// The text files that Notepad and the System Configuration Editor edit: read as their bytes,
// shown in an edit control, and saved so that every byte the person did not change stays as it
// was and a failure at any step leaves the file as it was.
#pragma once

#include <string>
#include <string_view>

enum class ReadResult { Read, Missing, CannotOpen, CannotRead };

// The whole file as the text-mode stream reads it (CR LF as LF, up to a Ctrl-Z). False when it
// cannot be opened or read.
bool ReadTextMode(const char* path, std::string& text);

// The file's bytes as they are (code page 1252).
ReadResult ReadFileBytes(const char* path, std::string& bytes);

// What an edit control shows of the bytes: every line end (CR LF, LF alone, CR alone) as CR LF,
// the line end of Windows' edit controls, and a NUL, which no edit control holds, as a blank.
std::string EditableText(std::string_view bytes);

// The bytes to save for an edit control's text that began as EditableText(original): each line
// that is still as it was shown keeps its own bytes and its own line end (a NUL, a CR or LF
// alone, a Ctrl-Z, no line end at the end of the file), and only the lines the person changed
// or added are written as typed, with CR LF. The unedited text gives the original bytes.
std::string BytesToSave(std::string_view original, std::string_view edited);

// Waiting: a save of the file that an earlier session began could not be finished yet, and no
// new one may overtake it.
enum class SaveResult { Saved, ReadOnly, CannotWrite, CannotReplace, Waiting };

// Writes the bytes under a name of their own beside the file, commits them to the disk and only
// then puts them in the file's place, in one rename: a failure at any step, or the machine
// dying, leaves the file as it was. With keepExtension ("SYD"), the file's previous bytes
// first replace the copy kept under that extension, the same way.
SaveResult SaveTextFile(const char* path, std::string_view bytes,
                        const char* keepExtension = nullptr);

// Writes bytes to a new file and commits them to the disk; false when any step fails (the file
// is then removed).
bool WriteCommitted(const std::string& path, std::string_view bytes);

// Every line end (CR LF, LF, CR) as CR LF.
std::string WithCrLfLineEnds(std::string_view text);

// The path with the last part's extension replaced: ("C:\WINDOWS\WIN.INI", "SYD") gives
// "C:\WINDOWS\WIN.SYD"; a name without one gets it.
std::string WithExtension(std::string_view path, std::string_view extension);
