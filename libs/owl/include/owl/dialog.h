// TDialog: a window object for a dialog made from a named template.
#pragma once

#include "owl/window_object.h"

#include <string>

namespace owl {

class TDialog : public TWindowsObject {
public:
    using Base = TWindowsObject;
    TDialog(TWindowsObject* parent, LPCSTR templateName);
    ~TDialog() override;

    // Creates the dialog as a modeless window (the main window is one). False on failure.
    bool Create();
    // Runs the dialog modally: IDOK or IDCANCEL, IDCANCEL too when it cannot be created.
    int Execute();

    // The stock responses to IDOK and IDCANCEL.
    virtual void Ok(RTMessage msg);
    virtual void Cancel(RTMessage msg);

    bool DispatchCommand(int id, RTMessage msg) override;
    void CloseWindow() override;
    void ShutDownWindow() override;

    const std::string& TemplateName() const { return m_templateName; }
    bool IsModal() const { return m_modal; }

protected:
    virtual LPCSTR GetClassName();
    virtual void GetWindowClass(WNDCLASS& wc);
    // Runs once the window and its controls exist, before it is shown.
    virtual void SetupWindow();
    void CloseWindow(int result);

private:
    static BOOL DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void RegisterWindowClass();

    std::string m_templateName;
    bool m_modal = false;
};

}  // namespace owl
