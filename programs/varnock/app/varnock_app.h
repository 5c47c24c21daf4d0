// The application object of the main program.
#pragma once

#include "owl/application.h"

class TVarnockApp : public owl::TApplication {
public:
    TVarnockApp(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine,
                int cmdShow);
    ~TVarnockApp() override;

protected:
    void InitMainWindow() override;
};
