#include "user/window.h"

#include <algorithm>

namespace plat {

WindowTable& Windows() {
    static WindowTable table;
    return table;
}

Window& WindowTable::Create() {
    // Handles stay below 0x10000 so that they fit a message's low word, as on Windows 3.1.
    if (m_next >= 0xFFF0) m_next = 0x20;
    while (m_windows.count(m_next)) m_next += 2;
    auto window = std::make_unique<Window>();
    window->handle = reinterpret_cast<HWND>(m_next);
    m_next += 2;
    Window& ref = *window;
    m_windows[reinterpret_cast<uintptr_t>(ref.handle)] = std::move(window);
    return ref;
}

Window* WindowTable::Find(HWND handle) {
    auto it = m_windows.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_windows.end() ? nullptr : it->second.get();
}

void WindowTable::Remove(HWND handle) {
    std::erase(m_zOrder, handle);
    m_windows.erase(reinterpret_cast<uintptr_t>(handle));
}

void WindowTable::BringToTop(HWND topLevel) {
    std::erase(m_zOrder, topLevel);
    m_zOrder.push_back(topLevel);
}

Window* WindowTable::Active() {
    for (auto it = m_zOrder.rbegin(); it != m_zOrder.rend(); ++it) {
        Window* window = Find(*it);
        if (window && window->visible && window->enabled) return window;
    }
    return nullptr;
}

std::vector<Window*> WindowTable::All() {
    std::vector<Window*> all;
    for (auto& [handle, window] : m_windows) all.push_back(window.get());
    return all;
}

std::string TranscriptName(const Window& window) {
    if (window.dialog && !window.dialog->templateName.empty()) return window.dialog->templateName;
    return window.className;
}

}  // namespace plat
