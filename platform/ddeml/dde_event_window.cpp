// The hidden window of a DDEML instance: partners' requests arrive there as DDE messages.
#include "ddeml/dde_state.h"

namespace plat::dde {

LRESULT EventWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_DDE_INITIATE:
            if (auto request = TakeRequest(lParam))
                ServeConnect(hwnd, *request);
            return 0;
        case WM_DDE_EXECUTE:
            if (auto request = TakeRequest(lParam))
                ServeExecute(hwnd, *request);
            return 0;
        case WM_DDE_TERMINATE:
            if (auto request = TakeRequest(lParam))
                ServeDisconnect(hwnd, *request);
            return 0;
        case WM_DESTROY:
            // The task ends without DdeUninitialize: its instance ends with its window.
            if (DdeInstance* instance = InstanceOfWindow(hwnd))
                EndInstance(instance->id);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace plat::dde
