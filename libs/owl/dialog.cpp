/*
 * Runs a window object as a Windows dialog, modeless through Create or modal through Execute. Both
 * pass the object's address along with the creation call; DialogProc stores it in the window at
 * WM_INITDIALOG and from then on turns messages into calls on the object. m_modal is set before
 * the window exists, because closing depends on it: a modal dialog has to end through EndDialog, a
 * modeless one is destroyed.
 */
#include "owl/dialog.h"

#include "owl/application.h"

namespace owl {

TDialog::TDialog(TWindowsObject* parent, LPCSTR templateName)
    : TWindowsObject(parent), m_templateName(templateName ? templateName : "")
{
}

TDialog::~TDialog()
{
    // The link to the object is cut first, because DestroyWindow sends messages at once and
    // DialogProc would otherwise call into an object half destroyed.
    if (HWindow) {
        SetWindowPtr(HWindow, DWL_USER, 0);
        DestroyWindow(HWindow);
    }
}

LPCSTR TDialog::GetClassName()
{
    return "#32770";
}

void TDialog::GetWindowClass(WNDCLASS& wc)
{
    wc = WNDCLASS{};
    wc.lpfnWndProc = DefDlgProc;
    // The dialog manager keeps its own data in these extra bytes, DWL_USER among them; a dialog
    // class without them would not work.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = GetInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = GetClassName();
}

// A dialog whose class is not the system's has it entered with the system first, unless a
// class of that name is known already.
void TDialog::RegisterWindowClass()
{
    LPCSTR name = GetClassName();
    WNDCLASS existing;
    if (std::string(name) == "#32770" || GetClassInfo(GetInstance(), name, &existing))
        return;
    WNDCLASS wc;
    GetWindowClass(wc);
    RegisterClass(&wc);
}

bool TDialog::Create()
{
    RegisterWindowClass();
    m_modal = false;
    HWND parent = Parent ? Parent->HWindow : nullptr;
    return CreateDialogParam(GetInstance(), m_templateName.c_str(), parent, DialogProc,
                             reinterpret_cast<LPARAM>(this)) != nullptr;
}

int TDialog::Execute()
{
    RegisterWindowClass();
    m_modal = true;
    HWND parent = Parent ? Parent->HWindow : nullptr;
    int result = DialogBoxParam(GetInstance(), m_templateName.c_str(), parent, DialogProc,
                                reinterpret_cast<LPARAM>(this));
    // A negative result means that the dialog could not be run.
    return result < 0 ? IDCANCEL : result;
}

void TDialog::SetupWindow()
{
    BindChildren();
}

// A response table of a derived class is searched before this, so an entry there for IDOK or
// IDCANCEL replaces the stock response.
bool TDialog::DispatchCommand(int id, RTMessage msg)
{
    if (id == IDOK) {
        Ok(msg);
        return true;
    }
    if (id == IDCANCEL) {
        Cancel(msg);
        return true;
    }
    return false;
}

void TDialog::Ok(RTMessage)
{
    CloseWindow(IDOK);
}

void TDialog::Cancel(RTMessage)
{
    CloseWindow(IDCANCEL);
}

// Only IDOK asks CanClose; with any other result the dialog closes unasked.
void TDialog::CloseWindow(int result)
{
    if (result == IDOK && !CanClose())
        return;
    if (m_modal)
        EndDialog(HWindow, result);
    else
        ShutDownWindow();
}

void TDialog::CloseWindow()
{
    CloseWindow(IDCANCEL);
}

void TDialog::ShutDownWindow()
{
    if (m_modal)
        EndDialog(HWindow, IDCANCEL);
    else
        TWindowsObject::ShutDownWindow();
}

BOOL TDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before this one find no object in DWL_USER and get FALSE, the default
    // handling. The handle is set before SetupWindow, which needs it to find the controls.
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<TDialog*>(lParam);
        SetWindowPtr(hwnd, DWL_USER, lParam);
        dialog->HWindow = hwnd;
        dialog->SetupWindow();
        return TRUE;
    }
    auto* dialog = reinterpret_cast<TDialog*>(GetWindowPtr(hwnd, DWL_USER));
    if (!dialog)
        return FALSE;
    TMessage msg{hwnd, message, wParam, lParam, 0};
    switch (message) {
        case WM_COMMAND:
            return dialog->DispatchCommand(static_cast<int>(LOWORD(wParam)), msg) ? TRUE : FALSE;
        case WM_CLOSE:
            dialog->CloseWindow();
            return TRUE;
        case WM_DESTROY: {
            TApplication* app = dialog->GetApplication();
            // The end of the main window ends the program: the quit message carries Status to the
            // message loop, which stores it back.
            if (app && app->MainWindow == dialog)
                PostQuitMessage(app->Status);
            return FALSE;
        }
        // The last message a window gets. Clearing the handles here keeps the destructor from
        // destroying the window a second time.
        case WM_NCDESTROY:
            SetWindowPtr(hwnd, DWL_USER, 0);
            dialog->WindowDestroyed();
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace owl
