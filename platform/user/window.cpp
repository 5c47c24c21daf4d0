#include "user/window.h"

#include "kernel/session_lock.h"

#include <algorithm>

namespace plat {

WindowTable& Windows()
{
    PLAT_REQUIRE_SESSION_LOCK();
    static WindowTable table;
    return table;
}

Window& WindowTable::Create()
{
    // Handles stay below 0x10000 so that they fit a message's low word, as on Windows 3.1.
    if (m_next >= 0xFFF0)
        m_next = 0x20;
    while (m_windows.count(m_next))
        m_next += 2;
    auto window = std::make_unique<Window>();
    window->handle = reinterpret_cast<HWND>(m_next);
    m_next += 2;
    Window& ref = *window;
    m_windows[reinterpret_cast<uintptr_t>(ref.handle)] = std::move(window);
    return ref;
}

Window* WindowTable::Find(HWND handle)
{
    auto it = m_windows.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_windows.end() ? nullptr : it->second.get();
}

void WindowTable::Remove(HWND handle)
{
    std::erase(m_zOrder, handle);
    m_windows.erase(reinterpret_cast<uintptr_t>(handle));
}

bool WindowTable::IsOwnedBy(HWND hwnd, HWND owner)
{
    // Owner chains are short; the bound only guards against a chain that loops.
    Window* window = Find(hwnd);
    for (int depth = 0; window && window->owner && depth < 64; ++depth) {
        if (window->owner == owner)
            return true;
        window = Find(window->owner);
    }
    return false;
}

void WindowTable::BringToTop(HWND topLevel)
{
    // The windows that a window owns (its dialogs, its message boxes) stay above it, as on
    // Windows: they come up with it, in the order they had among themselves.
    std::vector<HWND> moving{topLevel};
    for (HWND hwnd : m_zOrder)
        if (hwnd != topLevel && IsOwnedBy(hwnd, topLevel))
            moving.push_back(hwnd);
    std::erase_if(m_zOrder, [&](HWND hwnd) {
        return std::find(moving.begin(), moving.end(), hwnd) != moving.end();
    });
    m_zOrder.insert(m_zOrder.end(), moving.begin(), moving.end());
}

Window* WindowTable::Active()
{
    for (auto it = m_zOrder.rbegin(); it != m_zOrder.rend(); ++it) {
        Window* window = Find(*it);
        if (window && window->visible && window->enabled)
            return window;
    }
    return nullptr;
}

std::vector<Window*> WindowTable::All()
{
    std::vector<Window*> all;
    for (auto& [handle, window] : m_windows)
        all.push_back(window.get());
    return all;
}

HWND TopLevelOf(HWND hwnd)
{
    Window* window = FindWindowRecord(hwnd);
    while (window && window->IsChild() && window->parent)
        window = FindWindowRecord(window->parent);
    return window ? window->handle : nullptr;
}

RECT ClientRect(const Window& window)
{
    return RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

std::string TranscriptName(const Window& window)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (window.dialog && !window.dialog->templateName.empty())
        return window.dialog->templateName;
    return window.className;
}

}  // namespace plat
