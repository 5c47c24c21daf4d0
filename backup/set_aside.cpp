#include "set_aside.h"

#include "dos.h"

bool TSetAside::Move(const char* path, const char* holdingName) {
    if (dos::rename(path, holdingName) != 0) return false;
    m_moved.push_back({path, holdingName});
    return true;
}

void TSetAside::PutBack() {
    for (auto moved = m_moved.rbegin(); moved != m_moved.rend(); ++moved) {
        dos::remove(moved->path.c_str());
        if (dos::rename(moved->holdingName.c_str(), moved->path.c_str()) != 0) break;
    }
    m_moved.clear();
}

void TSetAside::Discard() {
    for (const Moved& moved : m_moved) dos::remove(moved.holdingName.c_str());
    m_moved.clear();
}
