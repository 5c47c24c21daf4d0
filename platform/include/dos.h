// The C run-time library's DOS file services, as the programs call them.
//
// Everything lives in namespace dos so that it never collides with the host's C library:
// programs write dos::fopen, dos::access, dos::_dos_findfirst. Paths are DOS paths
// ("C:\\WINDOWS\\WIN.INI", "varnock.ini") resolved on the session's machine; the current
// drive and directory belong to the calling task.
#pragma once

#include "platform_export.h"

#include <cstddef>

PLATFORM_API_BEGIN

namespace dos {

// Attribute bits of a directory entry.
constexpr unsigned _A_NORMAL = 0x00;
constexpr unsigned _A_RDONLY = 0x01;
constexpr unsigned _A_HIDDEN = 0x02;
constexpr unsigned _A_SYSTEM = 0x04;
constexpr unsigned _A_VOLID = 0x08;
constexpr unsigned _A_SUBDIR = 0x10;
constexpr unsigned _A_ARCH = 0x20;

// One entry of a directory search. The reserved bytes carry the search's state between
// _dos_findfirst and _dos_findnext, as DOS keeps it in the disk transfer area.
struct find_t {
    char reserved[21];
    char attrib;
    unsigned short wr_time;
    unsigned short wr_date;
    long size;
    char name[13];
};

// 0 when an entry was found, non-zero (the DOS error) when there is none.
unsigned _dos_findfirst(const char* pattern, unsigned attrib, find_t* entry);
unsigned _dos_findnext(find_t* entry);

// 0 when the path exists (mode 0), -1 otherwise.
int access(const char* path, int mode);
// The attribute byte of a file or directory in *attrib; 0 on success, else the DOS error
// (2 when it does not exist).
unsigned _dos_getfileattr(const char* path, unsigned* attrib);

// Drives are numbered 1 (A:) to 26 (Z:). _dos_setdrive makes a mapped drive current and
// reports in *count how many drive letters exist (the number of mapped drives).
void _dos_setdrive(unsigned drive, unsigned* count);
void _dos_getdrive(unsigned* drive);

int rename(const char* oldPath, const char* newPath);  // 0 on success, -1 on failure
// This platform's own call, which DOS lacks: renames oldPath to newPath in one step, replacing
// a file that has the new name (never a directory or a read-only file), so that the name
// always holds either the old file or the new one. 0 on success, -1 on failure. Like rename,
// it returns once the folders are on the disk.
int _rename_over(const char* oldPath, const char* newPath);
int remove(const char* path);  // 0 on success, -1 on failure
int unlink(const char* path);
int mkdir(const char* path);
int rmdir(const char* path);
int chdir(const char* path);
char* getcwd(char* buffer, int size);
// The full form of a path: drive, absolute, "." and ".." resolved, no trailing backslash
// unless a root. Null when the path is invalid or does not fit in size bytes.
char* _fullpath(char* buffer, const char* path, std::size_t size);

// Buffered streams. Text mode ("r", "rt", "w", "wt", "a", "a+", ...) writes "\n" as CR LF and,
// on reading, drops CR and ends the file at Ctrl-Z; "b" in the mode reads and writes bytes as
// they are.
struct FILE;
FILE* fopen(const char* path, const char* mode);
int fclose(FILE* stream);
char* fgets(char* buffer, int size, FILE* stream);
// Not of DOS: fgets(line, size, stream) over and over, each line handed to
// visit(context, line, length) with its terminating zero, the line valid during the call only,
// until fgets would return null or visit returns false. Spares a program that reads a large
// file line by line a call and a strlen for every line. visit must not use the stream.
using LineVisitor = bool (*)(void* context, const char* line, std::size_t length);
void fgets_each(FILE* stream, int size, LineVisitor visit, void* context);
int fgetc(FILE* stream);
int fputc(int c, FILE* stream);
int fputs(const char* text, FILE* stream);
int fprintf(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Reads one white-space separated word, at most size - 1 characters ("%99s" with a 100-byte
// buffer). 1 when a word was read, -1 (EOF) at the end of the file.
int fscanf_word(FILE* stream, char* buffer, std::size_t size);
std::size_t fread(void* buffer, std::size_t size, std::size_t count, FILE* stream);
std::size_t fwrite(const void* buffer, std::size_t size, std::size_t count, FILE* stream);
int feof(FILE* stream);
int ferror(FILE* stream);
int fflush(FILE* stream);
int fileno(FILE* stream);

// Commits an open file to the disk (the handle that fileno or LZOpenFile gave): buffered
// bytes are written, then the file and its folder are flushed, so that the file survives the
// machine dying. 0 on success, -1 on failure. A program calls it before it closes a file that
// is to replace another; nothing else pays for it.
int _commit(int handle);

// Last-write date and time of an open file, packed the DOS way. 0 on success.
unsigned _dos_getftime(int handle, unsigned* date, unsigned* time);
unsigned _dos_setftime(int handle, unsigned date, unsigned time);

}  // namespace dos

PLATFORM_API_END
