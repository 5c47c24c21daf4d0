// The program's entry: one copy serves the user, the custom controls are loaded, and the
// application object runs until the main window is closed.
#include "varnock_app.h"

WINAPI_EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine,
                                 int cmdShow)
{
    if (prevInstance != nullptr) {
        MessageBox(nullptr, "Varnock is already running", "Varnock", MB_OK);
        // Start-up goes on: the quit message waiting in the queue ends this instance as soon
        // as its message loop starts.
        PostQuitMessage(0);
    }

    HINSTANCE controls = LoadLibrary("bwcc.dll");
    if (reinterpret_cast<uintptr_t>(controls) <= 32)
        MessageBox(nullptr, "Unable to load Borland Controls", "System Error", MB_ICONHAND);

    int exitCode;
    {
        TVarnockApp app("Application Caption", instance, prevInstance, cmdLine, cmdShow);
        app.Run();
        if (reinterpret_cast<uintptr_t>(controls) > 32)
            FreeLibrary(controls);
        exitCode = app.Status;
    }
    return exitCode;
}
