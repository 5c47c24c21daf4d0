// GetProfileString: a setting of WIN.INI, the Windows directory's initialization file.
#include "dos/dos_api.h"
#include "dos/machine.h"
#include "kernel/session_lock.h"
#include "windows.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

// The result is a view into the caller's characters, good only while they last.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b)
{
    // Views carry no closing zero, so equal lengths are checked first and then bound the
    // comparison.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The value of key in [section] of the file, as Windows reads it: names without regard to
// case, blanks round them and the value dropped, the first such key of the first such section.
bool FindSetting(const std::string& file, std::string_view section, std::string_view key,
                 std::string& value)
{
    dos::FILE* stream = dos::fopen(file.c_str(), "rt");
    if (!stream)
        return false;
    char line[512];
    bool inSection = false, found = false;
    while (!found && dos::fgets(line, sizeof line, stream)) {
        std::string_view text = Trim(line);
        if (!text.empty() && text.front() == '[') {
            std::size_t close = text.find(']');
            // For "[fonts]" close is 6, so five characters are taken. A heading without "]" ends
            // the current section. A later section of the same name switches inSection on again,
            // so a key absent from the first is still found there.
            inSection = close != std::string_view::npos &&
                        SameName(Trim(text.substr(1, close - 1)), section);
        } else if (inSection && !text.empty() && text.front() != ';') {
            // The first equals sign divides the line: "a = b=c" gives key "a" and value "b=c".
            std::size_t equals = text.find('=');
            if (equals != std::string_view::npos && SameName(Trim(text.substr(0, equals)), key)) {
                // Copied, because the view points into the line buffer, which ends with this
                // function.
                value = std::string(Trim(text.substr(equals + 1)));
                found = true;
            }
        }
    }
    dos::fclose(stream);
    return found;
}

}  // namespace

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!buffer || size <= 0)
        return 0;
    std::string value = defaultValue ? defaultValue : "";
    const dos::Machine* machine = dos::CurrentMachine();
    if (section && key && machine) {
        std::string found;
        // A key present with nothing after its equals sign gives an empty string, not the default.
        if (FindSetting(machine->WindowsDirectory() + "\\WIN.INI", section, key, found))
            value = found;
    }
    // One byte is kept for the closing zero: "Courier" with size 5 gives "Cour" and returns 4.
    int length = std::min<int>(size - 1, static_cast<int>(value.size()));
    std::memcpy(buffer, value.data(), static_cast<std::size_t>(length));
    buffer[length] = 0;
    return length;
}
