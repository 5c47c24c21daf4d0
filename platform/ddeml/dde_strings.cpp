// String handles. Like Windows' atoms, one handle stands for a text in every instance of the
// session, whatever the case of the letters it was made from: a server compares the topic a
// client asks for with its own handle by value.
#include "ddeml/dde_state.h"
#include "kernel/session_lock.h"
#include "user/messages_internal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat::dde {

namespace {
constexpr uintptr_t kFirstAtom = 0xC000;
std::vector<std::string> g_atoms;  // the text as first made, by handle - kFirstAtom

std::size_t IndexOf(HSZ hsz)
{
    auto value = reinterpret_cast<uintptr_t>(hsz);
    return value >= kFirstAtom ? value - kFirstAtom : g_atoms.size();
}

HSZ AtomFor(const std::string& text)
{
    for (std::size_t i = 0; i < g_atoms.size(); ++i)
        if (AnsiCompareNoCase(g_atoms[i], text) == 0)
            return reinterpret_cast<HSZ>(kFirstAtom + i);
    g_atoms.push_back(text);
    return reinterpret_cast<HSZ>(kFirstAtom + g_atoms.size() - 1);
}
}  // namespace

std::string StringOf(HSZ hsz)
{
    std::size_t index = IndexOf(hsz);
    return index < g_atoms.size() ? g_atoms[index] : std::string();
}

void DropStringUses(DdeInstance& instance)
{
    instance.stringUses.clear();
}

}  // namespace plat::dde

using namespace plat;
using namespace plat::dde;

HSZ DdeCreateStringHandle(DWORD idInst, LPCSTR psz, int)
{
    PLAT_REQUIRE_SESSION_LOCK();
    DdeInstance* instance = CallerDdeInstance(idInst);
    if (!instance || !psz)
        return nullptr;
    HSZ hsz = AtomFor(psz);
    ++instance->stringUses[hsz];
    return hsz;
}

BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz)
{
    PLAT_REQUIRE_SESSION_LOCK();
    DdeInstance* instance = CallerDdeInstance(idInst);
    if (!instance)
        return FALSE;
    auto it = instance->stringUses.find(hsz);
    if (it == instance->stringUses.end())
        return FALSE;
    if (--it->second == 0)
        instance->stringUses.erase(it);
    return TRUE;
}

BOOL DdeKeepStringHandle(DWORD idInst, HSZ hsz)
{
    PLAT_REQUIRE_SESSION_LOCK();
    DdeInstance* instance = CallerDdeInstance(idInst);
    if (!instance || IndexOf(hsz) >= g_atoms.size())
        return FALSE;
    ++instance->stringUses[hsz];
    return TRUE;
}

DWORD DdeQueryString(DWORD idInst, HSZ hsz, LPSTR psz, DWORD cchMax, int)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!CallerDdeInstance(idInst) || IndexOf(hsz) >= g_atoms.size())
        return 0;
    const std::string& text = g_atoms[IndexOf(hsz)];
    if (!psz)
        return static_cast<DWORD>(text.size());
    if (cchMax == 0)
        return 0;
    std::size_t copied = std::min<std::size_t>(cchMax - 1, text.size());
    std::memcpy(psz, text.data(), copied);
    psz[copied] = 0;
    return static_cast<DWORD>(copied);
}

int DdeCmpStringHandles(HSZ hsz1, HSZ hsz2)
{
    PLAT_REQUIRE_SESSION_LOCK();
    auto a = reinterpret_cast<uintptr_t>(hsz1), b = reinterpret_cast<uintptr_t>(hsz2);
    return a < b ? -1 : a > b ? 1 : 0;
}
