/*
 * Stops a checked build, naming both classes on stderr, when control state is asked of the wrong
 * window class; other builds carry on.
 */
#include "user/controls/control_state.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

void ControlClassMismatch(const Window& window, const char* expected)
{
#ifdef VARNOCK_CHECKED_BUILD
    std::fprintf(stderr, "win: the %s control's state asked of a window of the %sclass %s\n",
                 expected, window.classOwner ? "program's " : "", window.className.c_str());
    std::fflush(stderr);
    std::abort();
#endif
}

}  // namespace plat
