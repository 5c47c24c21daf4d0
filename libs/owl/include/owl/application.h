// TApplication: the application object — its main window and its message loop.
#pragma once

#include "owl/dialog.h"

#include <string>

namespace owl {

// The status a run ends with when its main window cannot be created.
constexpr int EM_INVALIDMAINWINDOW = -2;

class TApplication {
public:
    TApplication(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine,
                 int cmdShow);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Run();
    // Runs a dialog object modally and deletes it; IDOK or IDCANCEL.
    int ExecDialog(TDialog* dialog);

    int Status = 0;
    TDialog* MainWindow = nullptr;
    HINSTANCE hInstance;
    HINSTANCE hPrevInstance;
    int nCmdShow;
    const std::string& Name() const { return m_name; }

    static TApplication* Current();

protected:
    virtual void InitMainWindow() = 0;

private:
    void MessageLoop();
    std::string m_name;
};

}  // namespace owl
