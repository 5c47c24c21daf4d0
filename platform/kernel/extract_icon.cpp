// ExtractIcon: an icon taken from a module file without running it.
#include "dos/host_path.h"
#include "kernel/module.h"
#include "kernel/session_lock.h"
#include "shellapi.h"
#include "upper_case.h"
#include "user/cursor_icon.h"

#include <cctype>

using namespace plat;

HICON ExtractIcon(HINSTANCE, LPCSTR file, UINT index)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!file)
        return nullptr;
    auto full = dos::FullDosPath(file);
    if (!full)
        return nullptr;
    auto host = dos::ResolveExisting(*full);
    std::error_code error;
    if (!host || !std::filesystem::is_regular_file(*host, error))
        return nullptr;
    const std::string dosPath = text::UpperAscii(*full);
    // The module is loaded for its resources only, and let go again: its icon is copied.
    LoadResult loaded = LoadInstance(*host, dosPath);
    if (!loaded.instance)
        return reinterpret_cast<HICON>(1);
    const res::ResourceTable* table = loaded.instance->resources;
    std::size_t count = table ? table->iconCount : 0;
    if (index == 0xFFFF)
        return reinterpret_cast<HICON>(count);
    if (index >= count)
        return nullptr;
    return AddIconCopy(table->icons[index]);
}
