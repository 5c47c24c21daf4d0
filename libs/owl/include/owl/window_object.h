// TWindowsObject: what every window object of the library shares — its window handle, its
// parent, and the child control objects bound to controls of its window by identifier.
#pragma once

#include "owl/message.h"

#include <vector>

namespace owl {

class TApplication;

class TWindowsObject {
public:
    explicit TWindowsObject(TWindowsObject* parent);
    virtual ~TWindowsObject();
    TWindowsObject(const TWindowsObject&) = delete;
    TWindowsObject& operator=(const TWindowsObject&) = delete;

    HWND HWindow = nullptr;
    TWindowsObject* Parent;

    TApplication* GetApplication() const;
    HINSTANCE GetInstance() const;

    // A WM_COMMAND from control `id`; true when a response answered it.
    virtual bool DispatchCommand(int id, RTMessage msg);

    // Whether the window may close now.
    virtual bool CanClose() { return true; }
    virtual void CloseWindow();
    virtual void ShutDownWindow();

protected:
    friend class TControl;
    friend class TDialog;
    void AddChild(class TControl* child);
    void RemoveChild(class TControl* child);
    // Binds every child control object to its control; a missing control is a program error.
    void BindChildren();
    void WindowDestroyed();

    std::vector<class TControl*> m_children;
};

}  // namespace owl
