// Where the short alias of a host entry is kept, so that it stays with the entry for as long as
// the entry keeps its host name, across listings and sessions, as a FAT directory keeps a short
// name beside the long one. The record is the extended attribute user.DOSALIAS of the entry,
// as text "ALIAS/HOST NAME" (a host name never holds a slash); it counts only while the entry
// still has the host name that it names, so a record that a host-side rename or copy carried
// along is no claim. Where an entry keeps no extended attributes (a symbolic link, a file
// system without them), the folder keeps the record in its table, the hidden file .dosalias,
// which is no entry of the DOS listing and is replaced whole, safely, when it changes. Where
// neither can be written (a read-only folder), the session remembers the alias for as long as
// it runs.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dos {

inline constexpr const char* kDosAliasAttributeName = "user.DOSALIAS";
inline constexpr std::string_view kAliasTableName = ".dosalias";

// The records of one folder, as one listing reads and writes them.
class FolderAliases {
public:
    // folderFd: the folder opened (O_PATH will do), or -1; hasTable: whether the folder holds
    // a table (the listing saw it), so that a folder without one is not looked at for it.
    FolderAliases(std::filesystem::path folder, int folderFd, bool hasTable);
    FolderAliases(const FolderAliases&) = delete;
    FolderAliases& operator=(const FolderAliases&) = delete;

    // The alias that the entry's record claims, when the record names this host name and
    // holds a valid DOS name.
    std::optional<std::string> Stored(const std::string& hostName, bool isLink);
    // Keeps alias as the entry's record; false when it cannot be kept on the disk (the
    // session then remembers it).
    bool Store(const std::string& hostName, bool isLink, const std::string& alias);
    // Writes the table when Store changed it, or when it holds host names that the folder no
    // longer has (present: the folder's host names, sorted); false when it could not be written.
    bool Commit(const std::vector<std::string>& present);
    // Whether the folder's table was read or written: only then is there anything to commit.
    bool UsesTable() const { return m_tableLoaded; }

private:
    void LoadTable();

    std::filesystem::path m_folder;
    int m_folderFd;
    bool m_hasTable;
    bool m_tableLoaded = false;
    bool m_tableChanged = false;
    std::map<std::string, std::string> m_table;  // host name -> alias
    std::string m_path;                          // the entry's whole path, when it is needed
};

// Gives the entry the alias (its record, in its attribute or its folder's table).
void KeepAlias(const std::filesystem::path& hostPath, const std::string& alias);
// The entry leaves its name (removed, or renamed): its record goes, so that its alias is free.
void ForgetAlias(const std::filesystem::path& hostPath);

// What the session remembers of aliases that could not be kept on the disk, by folder.
// Host name -> alias, of one folder.
using RememberedNames = std::unordered_map<std::string, std::string>;
RememberedNames RememberedAliases(const std::filesystem::path& folder);
void RememberAlias(const std::filesystem::path& folder, const std::string& hostName,
                   const std::string& alias);
void ForgetRememberedAlias(const std::filesystem::path& folder, const std::string& hostName);
void ForgetRememberedAliases();

// For tests: keeps every record in the folder tables, as on a file system without extended
// attributes.
void KeepAliasesInTables(bool always);

}  // namespace dos
