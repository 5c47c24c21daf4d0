// The small dialogs of the utility commands: About, EXIT and Optimize files.
#pragma once

#include "owl/dialog.h"

// About (template ABOUTDLG): the program's name, version and notice; OK closes it.
class TAboutDialog : public owl::TDialog {
public:
    TAboutDialog(owl::TWindowsObject* parent, LPCSTR resourceName) : TDialog(parent, resourceName)
    {
    }
    ~TAboutDialog() override;

    void Ok(owl::RTMessage msg) override;
};

// EXIT? (template EXITDLG): YES ends the program, NO goes back to it.
class TExitDialog : public owl::TDialog {
public:
    TExitDialog(owl::TWindowsObject* parent, LPCSTR resourceName) : TDialog(parent, resourceName) {}
    ~TExitDialog() override;

    void Ok(owl::RTMessage msg) override;
    void Cancel(owl::RTMessage msg) override;
};

// Optimize (template OPTIMIZE): OK lets the optimizer start.
class TOptimizeDialog : public owl::TDialog {
public:
    TOptimizeDialog(owl::TWindowsObject* parent, LPCSTR resourceName)
        : TDialog(parent, resourceName)
    {
    }
    ~TOptimizeDialog() override;

    void Ok(owl::RTMessage msg) override;
};
