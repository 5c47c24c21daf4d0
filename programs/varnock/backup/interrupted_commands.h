// What an interrupted command leaves. Backup, Restore and Save Settings replace their files the
// platform's safe way (file_replace.h): every new file is written whole under a holding name
// beside the file it replaces and committed to the disk, and a journal says which holding names
// belong to the command and whether all of them are whole. The session's start finishes or
// undoes what a machine that died half-way left; so does every command before it writes.
#pragma once

#include <string>

// Run before the main window shows and before Backup and Restore: completes or rolls back what
// an interrupted command left (a journal of an older Varnock too). False, after telling the
// person which files still wait for their new contents, when that cannot be done: Backup and
// Restore must then not start.
bool RecoverInterruptedCommands();

// The target of a failed replacement as the command named it, for its message: `failed` is its
// full form; the name among `given` that has that full form, else `failed` itself.
const char* AsGiven(const std::string& failed, const char* const* given, int count);

// A backup set left torn by an older Varnock, which moved each file of the previous set to a
// .VR$ name before writing the new one under the file's own name: the previous set is put
// back whole, or, when that build had already begun removing the .VR$ files after writing
// all six, the new one is kept.
void RepairOlderTornSet(const char* backupDir);
