#include "owl/application.h"

namespace owl {

namespace {
// Each instance of a program has its own copy of the library's data, so one application
// object per copy.
TApplication* g_current = nullptr;
}  // namespace

TApplication* TApplication::Current()
{
    return g_current;
}

TApplication::TApplication(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPSTR,
                           int cmdShow)
    : hInstance(instance), hPrevInstance(prevInstance), nCmdShow(cmdShow), m_name(name ? name : "")
{
    g_current = this;
}

TApplication::~TApplication()
{
    delete MainWindow;
    MainWindow = nullptr;
    if (g_current == this)
        g_current = nullptr;
}

void TApplication::Run()
{
    InitMainWindow();
    if (!MainWindow || !MainWindow->Create()) {
        MessageBox(nullptr, "The main window could not be created.", m_name.c_str(),
                   MB_OK | MB_ICONHAND);
        Status = EM_INVALIDMAINWINDOW;
        return;
    }
    ShowWindow(MainWindow->HWindow, nCmdShow);
    MessageLoop();
}

// Takes messages until the quit message, waiting when there are none; keyboard messages for
// the main window, a modeless dialog, go through the dialog manager.
void TApplication::MessageLoop()
{
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        HWND main = MainWindow ? MainWindow->HWindow : nullptr;
        if (main && IsDialogMessage(main, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    Status = static_cast<int>(msg.wParam);
}

int TApplication::ExecDialog(TDialog* dialog)
{
    if (!dialog)
        return IDCANCEL;
    int result = dialog->Execute();
    delete dialog;
    return result;
}

}  // namespace owl
