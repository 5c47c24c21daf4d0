// Message numbers that programs agree on by name (RegisterWindowMessage), as WinHelp and its
// viewer agree on "WM_WINHELP".
#include "kernel/session_lock.h"
#include "windows.h"

#include <strings.h>

#include <string>
#include <vector>

namespace {
constexpr UINT kFirstRegisteredMessage = 0xC000;
std::vector<std::string> g_names;  // index i holds message kFirstRegisteredMessage + i
}  // namespace

UINT RegisterWindowMessage(LPCSTR name)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!name || !*name)
        return 0;
    for (std::size_t i = 0; i < g_names.size(); ++i)
        if (strcasecmp(g_names[i].c_str(), name) == 0)
            return kFirstRegisteredMessage + static_cast<UINT>(i);
    if (g_names.size() >= 0x4000)
        return 0;  // the range ends at 0xFFFF
    g_names.push_back(name);
    return kFirstRegisteredMessage + static_cast<UINT>(g_names.size() - 1);
}
