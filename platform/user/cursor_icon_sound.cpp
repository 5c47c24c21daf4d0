// Cursors, icons and MessageBeep.
#include "kernel/module.h"
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "kernel/task.h"
#include "user/cursor_icon.h"
#include "user/window.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {

namespace {
// These values double as the cursor handles that LoadCursor gives out and SetCursor takes back.
// None is zero, so a null handle never names a shape.
enum : uintptr_t { kArrow = 1, kIBeam = 2, kWait = 3 };
uintptr_t g_shape = kArrow;
// The task that set the hourglass.
Task* g_busyTask = nullptr;

// An icon that the platform keeps a copy of, for one taken from a module that is not loaded.
struct IconCopy {
    std::string name;
    std::vector<uint8_t> bytes;
    // Points into `name` and `bytes` of the same object, so a copied or moved IconCopy would still
    // refer to the old one. Entries therefore share it by pointer.
    res::IconResource resource{};
};

// Either `copy` is set and holds the icon, or the icon is found by `name` in the module of
// `instance`.
struct IconEntry {
    HINSTANCE instance;
    std::string name;
    std::shared_ptr<IconCopy> copy;
};
std::map<uintptr_t, IconEntry> g_icons;
// Starts above the handle 1 that LoadIcon returns for the system's icon, and only counts up, so a
// destroyed icon's handle is not given out again.
uintptr_t g_nextIcon = 0x100;
}  // namespace

const char* CursorShape()
{
    PLAT_REQUIRE_SESSION_LOCK();
    return g_shape == kWait ? "wait" : g_shape == kIBeam ? "ibeam" : "arrow";
}

bool ShowsHourglass(HWND topLevel)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (g_shape != kWait)
        return false;
    Window* window = FindWindowRecord(topLevel);
    if (!window || window->task != g_busyTask)
        return false;
    // A modal dialog waits for the person only while it runs and is enabled. Once ended, or
    // disabled by a dialog of its own, it shows the hourglass like the task's other windows.
    return !(window->dialog && window->dialog->modal && !window->dialog->ended && window->enabled);
}

const res::IconResource* IconData(HICON icon)
{
    PLAT_REQUIRE_SESSION_LOCK();
    auto it = g_icons.find(reinterpret_cast<uintptr_t>(icon));
    if (it == g_icons.end())
        return nullptr;
    if (it->second.copy)
        return &it->second.copy->resource;
    // The module is looked up at each call, so an icon whose module is no longer found gives null.
    auto instance = FindInstance(it->second.instance);
    return instance ? instance->FindIcon(it->second.name.c_str()) : nullptr;
}

HICON AddIconCopy(const res::IconResource& icon)
{
    auto copy = std::make_shared<IconCopy>();
    copy->name = icon.name ? icon.name : "";
    copy->bytes.assign(icon.data, icon.data + icon.size);
    copy->resource = res::IconResource{copy->name.c_str(), copy->bytes.data(), copy->bytes.size()};
    uintptr_t handle = g_nextIcon++;
    // Braced values are evaluated left to right, so the name is copied before `copy` is moved
    // from.
    g_icons[handle] = IconEntry{nullptr, copy->name, std::move(copy)};
    return reinterpret_cast<HICON>(handle);
}

}  // namespace plat

using namespace plat;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (instance)
        return nullptr;  // programs carry no cursors of their own
    switch (reinterpret_cast<uintptr_t>(name)) {
        case 32512:
            return reinterpret_cast<HCURSOR>(kArrow);
        case 32513:
            return reinterpret_cast<HCURSOR>(kIBeam);
        case 32514:
            return reinterpret_cast<HCURSOR>(kWait);
        default:
            return nullptr;
    }
}

HCURSOR SetCursor(HCURSOR cursor)
{
    PLAT_REQUIRE_SESSION_LOCK();
    uintptr_t previous = g_shape;
    uintptr_t shape = reinterpret_cast<uintptr_t>(cursor);
    // A null or unknown cursor changes nothing, yet the caller still gets the current shape.
    if (shape != kArrow && shape != kWait && shape != kIBeam)
        return reinterpret_cast<HCURSOR>(previous);
    // Set even when the hourglass already shows, so the last task to ask for it becomes the busy
    // one.
    if (shape == kWait)
        g_busyTask = CurrentTask();
    if (shape != previous) {
        g_shape = shape;
        if (shape != kIBeam)
            Record(std::string("cursor ") + CursorShape());
        ScreenChanged();
    }
    return reinterpret_cast<HCURSOR>(previous);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!instance)
        return reinterpret_cast<uintptr_t>(name) == 32512 ? reinterpret_cast<HICON>(1) : nullptr;
    // A value this small is a numeric id, not a pointer, and must not be read as a string.
    if (reinterpret_cast<uintptr_t>(name) < 0x10000)
        return nullptr;
    auto module = FindInstance(instance);
    if (!module || !module->FindIcon(name))
        return nullptr;
    uintptr_t handle = g_nextIcon++;
    g_icons[handle] = IconEntry{instance, name, nullptr};
    return reinterpret_cast<HICON>(handle);
}

BOOL DestroyIcon(HICON icon)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return g_icons.erase(reinterpret_cast<uintptr_t>(icon)) ? TRUE : FALSE;
}

void MessageBeep(UINT type)
{
    PLAT_REQUIRE_SESSION_LOCK();
    char line[16];
    // Only the low byte is recorded: 0x1234 gives "beep 0x34", which with its zero takes 10 of the
    // 16 bytes.
    std::snprintf(line, sizeof line, "beep 0x%02X", type & 0xFF);
    Record(line);
}
