// The text files that Notepad and the System Configuration Editor edit: read whole, with their
// line ends made CR LF, and saved so that a failure at any step leaves the file as it was.
#pragma once

#include <string>
#include <string_view>

enum class ReadResult { Read, Missing, CannotOpen, CannotRead };

// The whole file as the text-mode stream reads it (CR LF as LF, up to a Ctrl-Z). False when it
// cannot be opened or read.
bool ReadTextMode(const char* path, std::string& text);

// Reads the file's bytes as they are (code page 1252); CR LF, a lone LF and a lone CR each
// become CR LF, the line end of Windows' edit controls.
ReadResult ReadTextFile(const char* path, std::string& text);

enum class SaveResult { Saved, ReadOnly, CannotWrite, CannotReplace };

// Writes the text's bytes to a new file beside the old one and only then puts it in the old
// one's place: a failure before that removes the new file and leaves the old one as it was.
// With keepExtension ("SYD"), the old file stays beside the new one under that extension,
// replacing an older copy there.
SaveResult SaveTextFile(const char* path, std::string_view text, const char* keepExtension = nullptr);

// Every line end (CR LF, LF, CR) as CR LF.
std::string WithCrLfLineEnds(std::string_view text);

// The path with the last part's extension replaced: ("C:\WINDOWS\WIN.INI", "SYD") gives
// "C:\WINDOWS\WIN.SYD"; a name without one gets it.
std::string WithExtension(std::string_view path, std::string_view extension);
