// GetSystemMetrics: the sizes of the screen and of the frames the platform draws.
#include "kernel/session_lock.h"
#include "user/dialog_units.h"
#include "user/menu.h"
#include "user/screen.h"

using namespace plat;

// An index without a case answers 0, which a caller cannot tell from a real size of 0. Each frame
// size is read from FrameOf for one style, and both axes of a border share one value.
int GetSystemMetrics(int index)
{
    PLAT_REQUIRE_SESSION_LOCK();
    switch (index) {
        case SM_CXSCREEN:
            return ScreenWidth();
        case SM_CYSCREEN:
            return ScreenHeight();
        case SM_CYCAPTION:
            return FrameOf(WS_CAPTION).caption;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return FrameOf(WS_BORDER).border;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return FrameOf(WS_THICKFRAME).border;
        case SM_CYMENU:
            return kMenuBarHeight;
        default:
            return 0;
    }
}
