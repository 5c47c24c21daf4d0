// Menus: LoadMenu from a module's resources, the menu bar of a window, and the item states
// that programs change.
#include "user/menu.h"

#include "kernel/module.h"
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "user/window.h"

#include <strings.h>

#include <map>
#include <memory>

namespace plat {

namespace {
// Owns every menu, popups included. Menus refer to their popups by handle and not by pointer, so a
// popup destroyed on its own is simply not found afterwards.
std::map<uintptr_t, std::unique_ptr<Menu>> g_menus;
uintptr_t g_nextMenu = 0x7000;

Menu& NewMenu()
{
    // The counter is not taken back when a menu is destroyed, so an old handle doesn't soon come
    // to mean a new menu.
    while (g_menus.count(g_nextMenu))
        g_nextMenu += 2;
    auto menu = std::make_unique<Menu>();
    menu->handle = reinterpret_cast<HMENU>(g_nextMenu);
    g_nextMenu += 2;
    Menu& ref = *menu;
    g_menus[reinterpret_cast<uintptr_t>(ref.handle)] = std::move(menu);
    return ref;
}

HMENU BuildMenu(const res::MenuItemTemplate* items, std::size_t count)
{
    // The reference stays good while the recursion below adds menus to the map, because each Menu
    // is held by its own pointer.
    Menu& menu = NewMenu();
    for (std::size_t i = 0; i < count; ++i) {
        MenuItem item;
        item.text = items[i].text;
        item.id = items[i].id;
        item.flags = items[i].flags;
        // Each popup becomes a menu of its own with its own handle, down to any depth that the
        // template nests.
        if (item.flags & MF_POPUP)
            item.popup = BuildMenu(items[i].items, items[i].itemCount);
        menu.items.push_back(std::move(item));
    }
    return menu.handle;
}

// The item that a call names by command (searching the popups too) or by position.
MenuItem* ItemOf(HMENU handle, UINT which, UINT flags)
{
    Menu* menu = FindMenu(handle);
    if (!menu)
        return nullptr;
    // A position counts in this menu alone and can name a popup or a separator.
    if (flags & MF_BYPOSITION)
        return which < menu->items.size() ? &menu->items[which] : nullptr;
    // By command the search goes depth first and takes the first match. A popup entry is never
    // matched by its own id, so it has to be named by position; separators are passed over
    // whatever their id.
    for (MenuItem& item : menu->items) {
        if (item.popup) {
            if (MenuItem* found = ItemOf(item.popup, which, flags))
                return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == which) {
            return &item;
        }
    }
    return nullptr;
}

std::string ResourceName(LPCSTR name)
{
    // A pointer value below 0x10000 is an integer resource id, not an address, and must not be
    // read as text. MAKEINTRESOURCE(5) becomes "#5", which LoadMenu compares with the names in the
    // table.
    if (reinterpret_cast<uintptr_t>(name) < 0x10000)
        return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    return name;
}
}  // namespace

Menu* FindMenu(HMENU handle)
{
    PLAT_REQUIRE_SESSION_LOCK();
    auto it = g_menus.find(reinterpret_cast<uintptr_t>(handle));
    return it == g_menus.end() ? nullptr : it->second.get();
}

int MenuBarHeight(const Window& window)
{
    PLAT_REQUIRE_SESSION_LOCK();
    // A window that still holds the handle of a destroyed menu gets no bar height.
    return window.menu && FindMenu(window.menu) ? kMenuBarHeight : 0;
}

// Drops the shortcut after the tab and the "&" marks: "Save &As\tF12" gives "Save As". "&&" leaves
// one "&", and a "&" at the very end stays as it is.
std::string MenuItemLabel(std::string_view text)
{
    // Without the session lock: text work on its argument alone.
    text = text.substr(0, text.find('\t'));
    std::string label;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        label += text[i];
    }
    return label;
}

bool IsChoosable(const MenuItem& item)
{
    // A popup opens its own list instead of sending a command, so it can't be chosen.
    return !item.popup && !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

const MenuItem* ChoosableCommand(HMENU handle, UINT id)
{
    Menu* menu = FindMenu(handle);
    if (!menu)
        return nullptr;
    // A grayed or disabled popup shuts off everything below it, unlike in ItemOf, which searches
    // it so that programs can change its items. A grayed item doesn't end the search, so a later
    // enabled one with the same id is found.
    for (const MenuItem& item : menu->items) {
        if (item.popup) {
            if (item.flags & (MF_GRAYED | MF_DISABLED))
                continue;
            if (const MenuItem* found = ChoosableCommand(item.popup, id))
                return found;
        } else if (item.id == id && IsChoosable(item)) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace plat

using namespace plat;

HMENU LoadMenu(HINSTANCE instance, LPCSTR name)
{
    PLAT_REQUIRE_SESSION_LOCK();
    auto module = FindInstance(instance);
    if (!module || !module->resources || !name)
        return nullptr;
    const std::string wanted = ResourceName(name);
    const res::ResourceTable& table = *module->resources;
    // Names match regardless of case. Each successful call builds a new menu with its own states,
    // which lives until DestroyMenu.
    for (std::size_t i = 0; i < table.menuCount; ++i)
        if (strcasecmp(table.menus[i].name, wanted.c_str()) == 0)
            return BuildMenu(table.menus[i].items, table.menus[i].itemCount);
    return nullptr;
}

BOOL DestroyMenu(HMENU handle)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Menu* menu = FindMenu(handle);
    if (!menu)
        return FALSE;
    // The popup handles are copied out first, because the erase frees the items that hold them.
    // Erasing before the recursion also means that a menu reached a second time is no longer
    // found, which ends the descent.
    std::vector<HMENU> popups;
    for (const MenuItem& item : menu->items)
        if (item.popup)
            popups.push_back(item.popup);
    g_menus.erase(reinterpret_cast<uintptr_t>(handle));
    for (HMENU popup : popups)
        DestroyMenu(popup);
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    return window && !window->IsChild() ? window->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    // A null menu is accepted and takes the bar away; a handle that names no menu is refused.
    if (!window || window->IsChild() || (menu && !FindMenu(menu)))
        return FALSE;
    // As on Windows, the menu that the window had is not destroyed: the program may use it again.
    window->menu = menu;
    ScreenChanged();
    return TRUE;
}

void DrawMenuBar(HWND)
{
    PLAT_REQUIRE_SESSION_LOCK();
    ScreenChanged();
}

HMENU GetSubMenu(HMENU handle, int position)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Menu* menu = FindMenu(handle);
    if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return nullptr;
    // Null for an item that is not a popup, the same answer as for a position out of range.
    return menu->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuItemCount(HMENU handle)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Menu* menu = FindMenu(handle);
    // -1 tells an unknown handle from an empty menu, which gives 0.
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

int EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    PLAT_REQUIRE_SESSION_LOCK();
    MenuItem* found = ItemOf(menu, item, enable);
    if (!found)
        return -1;
    // `enable` also carries MF_BYPOSITION, so both states are masked to the two bits that matter.
    // MF_BYPOSITION | MF_GRAYED on an enabled item sets MF_GRAYED and returns 0; -1 is kept for an
    // item not found.
    int previous = static_cast<int>(found->flags & (MF_GRAYED | MF_DISABLED));
    found->flags =
        (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    ScreenChanged();
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    PLAT_REQUIRE_SESSION_LOCK();
    MenuItem* found = ItemOf(menu, item, check);
    if (!found)
        return static_cast<DWORD>(-1);
    // Returns the earlier check mark, MF_CHECKED or 0, so a caller can put it back; an item not
    // found gives 0xFFFFFFFF.
    DWORD previous = found->flags & MF_CHECKED;
    found->flags = (found->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    ScreenChanged();
    return previous;
}
