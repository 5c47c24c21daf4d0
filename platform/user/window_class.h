// Window classes: registered by programs and libraries, or the system's own.
//
// A program's classes belong to its instance (every instance runs its own copy of the code,
// so the window procedure of one instance is no use to another); the classes of libraries and
// of the system are known to every task.
#pragma once

#include "windows.h"

#include <string>

namespace plat {

struct WindowClass {
    std::string name;
    std::string menuName;  // the class's menu ("#N" for a number); info.lpszMenuName points here
    WNDCLASS info{};
    HINSTANCE owner = nullptr;  // null for the system's classes
    bool global = false;
};

// The class that a window made by `instance` gets for this name.
const WindowClass* FindWindowClass(const char* name, HINSTANCE instance);
// Forgets the classes that an instance registered.
void UnregisterInstanceClasses(HINSTANCE instance);
// Whether windows of the classes that an instance registered exist, those being destroyed
// included.
bool InstanceClassesHaveWindows(HINSTANCE instance);
// Registers one of the platform's own classes.
void RegisterSystemClass(const char* name, WNDPROC proc, HCURSOR cursor);

// The class name of dialog windows.
inline constexpr const char* kDialogClass = "#32770";

}  // namespace plat
