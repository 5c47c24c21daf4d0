/*
 * Passes the start arguments on to TApplication and supplies the main dialog, without a parent,
 * when InitMainWindow is called.
 */
#include "varnock_app.h"

#include "main_window.h"

TVarnockApp::TVarnockApp(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine,
                         int cmdShow)
    : TApplication(name, instance, prevInstance, cmdLine, cmdShow)
{
}

TVarnockApp::~TVarnockApp() = default;

void TVarnockApp::InitMainWindow()
{
    MainWindow = new TMainWindow(nullptr, "MainWndw");
}
