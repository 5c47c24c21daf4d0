// The state that a control class keeps per window (a list box's entries, an edit's selection),
// reached by the control itself and by the displays. A window holds the state of its own class
// only: the accessor checks the class before it hands the state out.
#pragma once

#include "kernel/session_lock.h"
#include "user/window.h"

#include <memory>

namespace plat {

// A window whose class is not `expected` was asked for that class's state: in the test build
// this ends the process, naming both classes.
void ControlClassMismatch(const Window& window, const char* expected);

// The state of a window of the system's class State::kClassName, made on first use. Asked of
// a window of another class (a program's own, or another control's), the test build ends the
// process naming both classes; otherwise the answer is null.
template <class State>
State* ControlStateOf(Window& window)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (window.classOwner != nullptr || window.className != State::kClassName) {
        ControlClassMismatch(window, State::kClassName);
        return nullptr;
    }
    if (!window.control)
        window.control = std::make_unique<State>();
    return static_cast<State*>(window.control.get());
}

}  // namespace plat
