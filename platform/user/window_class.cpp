/*
 * Keeps one list of window classes and looks them up by name, ignoring case, when a window is
 * created. A class either belongs to the instance that registered it or is global, as those of the
 * system and of libraries are, and then serves every instance. Windows note their class's name and
 * owner, which is how a class still in use is recognized before it is dropped.
 */
#include "user/window_class.h"

#include "kernel/module.h"
#include "kernel/scheduler.h"
#include "kernel/session_lock.h"
#include "user/window.h"

#include <strings.h>

#include <list>

namespace plat {

namespace {
// A list, so that pointers handed out by FindWindowClass, and those from a record to its own
// strings, stay valid while other classes come and go.
std::list<WindowClass> g_classes;

bool IsLibrary(HINSTANCE instance)
{
    auto found = FindInstance(instance);
    return found && found->libMain && !found->winMain;
}
}  // namespace

// The instance's own class wins over a global one of the same name, wherever each stands in the
// list. A null instance finds global classes only.
const WindowClass* FindWindowClass(const char* name, HINSTANCE instance)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!name)
        return nullptr;
    const WindowClass* shared = nullptr;
    for (auto& cls : g_classes) {
        if (strcasecmp(cls.name.c_str(), name) != 0)
            continue;
        if (cls.owner == instance && instance)
            return &cls;
        if (cls.global && !shared)
            shared = &cls;
    }
    return shared;
}

// Removes the classes even when windows of theirs remain; InstanceClassesHaveWindows answers that
// question beforehand.
void UnregisterInstanceClasses(HINSTANCE instance)
{
    g_classes.remove_if([&](const WindowClass& cls) { return cls.owner == instance; });
}

bool InstanceClassesHaveWindows(HINSTANCE instance)
{
    for (Window* window : Windows().All())
        if (window->classOwner == instance)
            return true;
    return false;
}

void RegisterSystemClass(const char* name, WNDPROC proc, HCURSOR cursor)
{
    WindowClass cls;
    cls.name = name;
    cls.info.lpfnWndProc = proc;
    cls.info.hCursor = cursor;
    cls.global = true;
    g_classes.push_back(cls);
    // Set after the push because the list holds a copy: a pointer into the local cls would dangle
    // on return.
    g_classes.back().info.lpszClassName = g_classes.back().name.c_str();
}

}  // namespace plat

using namespace plat;

ATOM RegisterClass(const WNDCLASS* wc)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || !*wc->lpszClassName)
        return 0;
    // Two programs may each register the same name, but not twice for one instance, nor over a
    // global class.
    for (auto& cls : g_classes)
        if (strcasecmp(cls.name.c_str(), wc->lpszClassName) == 0 &&
            (cls.owner == wc->hInstance || cls.global))
            return 0;
    WindowClass cls;
    cls.name = wc->lpszClassName;
    cls.info = *wc;
    cls.owner = wc->hInstance;
    cls.global = IsLibrary(wc->hInstance);
    // A value below 0x10000 is a resource number, not an address, and is kept as text: 5 becomes
    // "#5".
    if (uintptr_t menu = reinterpret_cast<uintptr_t>(wc->lpszMenuName); menu >= 0x10000)
        cls.menuName = wc->lpszMenuName;
    else if (menu != 0)
        cls.menuName = "#" + std::to_string(menu);
    g_classes.push_back(cls);
    WindowClass& stored = g_classes.back();
    stored.info.lpszClassName = stored.name.c_str();
    stored.info.lpszMenuName = stored.menuName.empty() ? nullptr : stored.menuName.c_str();
    return static_cast<ATOM>(0xC000 + g_classes.size());
}

// As on Windows, a class that still has windows stays registered.
BOOL UnregisterClass(LPCSTR name, HINSTANCE instance)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!name)
        return FALSE;
    for (Window* window : Windows().All())
        if (window->classOwner == instance && strcasecmp(window->className.c_str(), name) == 0)
            return FALSE;
    auto before = g_classes.size();
    g_classes.remove_if([&](const WindowClass& cls) {
        return cls.owner == instance && strcasecmp(cls.name.c_str(), name) == 0;
    });
    return before != g_classes.size();
}

// The names in *out point into the registered record, so they hold only while the class stays
// registered.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS* out)
{
    PLAT_REQUIRE_SESSION_LOCK();
    const WindowClass* cls = FindWindowClass(name, instance);
    if (!cls || !out)
        return FALSE;
    *out = cls->info;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window || !buffer || size <= 0)
        return 0;
    int n = std::min<int>(size - 1, static_cast<int>(window->className.size()));
    window->className.copy(buffer, n);
    buffer[n] = 0;
    return n;
}
