/*
 * Keeps the ties between a window object, its parent and its child control objects, and gives the
 * default ways to close. Children enter and remove themselves; the list does not own them. Their
 * handles are valid from BindChildren until WindowDestroyed, which clears them together with the
 * window's own.
 */
#include "owl/window_object.h"

#include "owl/application.h"
#include "owl/controls.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace owl {

TWindowsObject::TWindowsObject(TWindowsObject* parent) : Parent(parent) {}

TWindowsObject::~TWindowsObject()
{
    // A child that outlives its parent must not call RemoveChild on it from its own destructor.
    for (TControl* child : m_children)
        child->Parent = nullptr;
}

TApplication* TWindowsObject::GetApplication() const
{
    return TApplication::Current();
}

HINSTANCE TWindowsObject::GetInstance() const
{
    TApplication* app = GetApplication();
    return app ? app->hInstance : nullptr;
}

bool TWindowsObject::DispatchCommand(int, RTMessage)
{
    return false;
}

void TWindowsObject::CloseWindow()
{
    if (CanClose())
        ShutDownWindow();
}

// Closes without asking CanClose; CloseWindow is the way that asks.
void TWindowsObject::ShutDownWindow()
{
    if (HWindow)
        DestroyWindow(HWindow);
}

void TWindowsObject::AddChild(TControl* child)
{
    m_children.push_back(child);
}

void TWindowsObject::RemoveChild(TControl* child)
{
    std::erase(m_children, child);
}

void TWindowsObject::BindChildren()
{
    for (TControl* child : m_children) {
        child->HWindow = GetDlgItem(HWindow, child->Id());
        if (!child->HWindow)
            throw std::logic_error("a control object names control " + std::to_string(child->Id()) +
                                   ", which its dialog does not have");
    }
}

void TWindowsObject::WindowDestroyed()
{
    HWindow = nullptr;
    for (TControl* child : m_children)
        child->HWindow = nullptr;
}

}  // namespace owl
