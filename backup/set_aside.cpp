/*
 * Records each file renamed out of the way in the order it happened; the record is then walked
 * backwards to restore the files or forwards to delete them.
 */
#include "set_aside.h"

#include "dos.h"

bool TSetAside::Move(const char* path, const char* holdingName) {
    if (dos::rename(path, holdingName) != 0) return false;
    m_moved.push_back({path, holdingName});
    return true;
}

bool TSetAside::Clear(const char* path, const char* holdingName) {
    if (dos::access(path, 0) == 0) return Move(path, holdingName);
    m_moved.push_back({path, ""});
    return true;
}

void TSetAside::PutBack() {
    for (auto moved = m_moved.rbegin(); moved != m_moved.rend(); ++moved) {
        // The new file has to go first, because the rename back fails while its name is taken.
        dos::remove(moved->path.c_str());
        if (moved->holdingName.empty()) continue;
        if (dos::rename(moved->holdingName.c_str(), moved->path.c_str()) != 0) break;
    }
    m_moved.clear();
}

void TSetAside::Discard() {
    for (const Moved& moved : m_moved)
        if (!moved.holdingName.empty()) dos::remove(moved.holdingName.c_str());
    m_moved.clear();
}
