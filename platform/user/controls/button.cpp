// Push buttons. A press is the mouse going down and up on the button; the release sends
// BN_CLICKED to the parent.
#include "user/controls/control_state.h"
#include "user/messages_internal.h"
#include "user/system_classes.h"
#include "user/window.h"

namespace plat {

namespace {
struct ButtonData : ControlData {
    static constexpr const char* kClassName = "BUTTON";
    // Set by a press and cleared by the release, so it links the two mouse messages.
    bool pressed = false;
};
}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return 0;
    ButtonData* data = ControlStateOf<ButtonData>(*window);
    if (!data)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_GETDLGCODE:
            // The low four bits of the style hold the kind of button; the other bits must not take
            // part in the comparison.
            switch (window->style & 0x0F) {
                case BS_DEFPUSHBUTTON:
                    return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
                case BS_PUSHBUTTON:
                    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
                default:
                    return DLGC_BUTTON;
            }
        case WM_LBUTTONDOWN:
            // A disabled button does not record the press, so the release that follows sends
            // nothing either.
            if (!window->enabled)
                return 0;
            data->pressed = true;
            SetFocus(hwnd);
            return 0;
        case WM_LBUTTONUP:
            if (!data->pressed)
                return 0;
            // Cleared before the parent is told, so BM_GETSTATE asked from its handler gives 0.
            // `data` is not used after the notification.
            data->pressed = false;
            NotifyParent(hwnd, BN_CLICKED);
            return 0;
        case BM_SETSTYLE:
            // Only the low 16 bits are the button's own style: 0x50010000 with wParam 1 becomes
            // 0x50010001, and the window flags stay.
            window->style = (window->style & ~0xFFFFu) | (wParam & 0xFFFF);
            return 0;
        case BM_GETSTATE:
            return data->pressed ? 4 : 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace plat
