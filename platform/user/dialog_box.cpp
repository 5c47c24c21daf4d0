// Dialogs from templates: creation, the modal loop and its end.
#include "display/text_encoding.h"
#include "kernel/module.h"
#include "kernel/scheduler.h"
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "upper_case.h"
#include "user/dialog_internal.h"
#include "user/dialog_units.h"
#include "user/messages_internal.h"
#include "user/window.h"
#include "user/window_class.h"
#include "user/window_manager.h"

#include <cctype>
#include <cstring>
#include <optional>

namespace plat {

FrameMetrics FrameOf(DWORD style)
{
    // Without the session lock: the sizes follow from the style alone.
    // WS_CAPTION holds the WS_DLGFRAME bit, yet a captioned window without a modal or sizing
    // frame gets only the thin border: a dialog frame is DS_MODALFRAME, or WS_DLGFRAME alone.
    bool dialogFrame =
        (style & DS_MODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME || (style & WS_THICKFRAME);
    int border = dialogFrame ? 4 : (style & WS_BORDER) ? 1 : 0;
    int caption = (style & WS_CAPTION) == WS_CAPTION ? 18 : 0;
    if (caption && border == 0)
        border = 1;
    return {border, caption};
}

namespace {
std::string TemplateNameOf(LPCSTR name)
{
    if (reinterpret_cast<uintptr_t>(name) < 0x10000)
        return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    return name;
}

// The template a program asks for by name, found without regard to case.
const res::DialogTemplate* FindTemplate(HINSTANCE instance, LPCSTR name)
{
    auto module = FindInstance(instance);
    return module ? module->FindDialog(TemplateNameOf(name).c_str()) : nullptr;
}

// Transcripts name a dialog by its template's name in upper case.
std::string TranscriptNameOf(const res::DialogTemplate& dlg)
{
    return text::UpperAscii(dlg.name);
}

// The screen position of a window's client area.
POINT ClientOrigin(HWND hwnd)
{
    POINT origin{0, 0};
    for (Window* window = FindWindowRecord(hwnd); window;
         window = window->IsChild() ? FindWindowRecord(window->parent) : nullptr) {
        origin.x += window->rect.left;
        origin.y += window->rect.top;
        if (!window->IsChild())
            break;
    }
    return origin;
}
}  // namespace

HWND CreateDialogFromTemplate(HINSTANCE instance, const res::DialogTemplate& dlg, HWND owner,
                              DLGPROC proc, LPARAM param, bool modal,
                              const std::string& transcriptName)
{
    const char* className = dlg.className && *dlg.className ? dlg.className : kDialogClass;
    RECT pixels = DialogRectToPixels(dlg.x, dlg.y, dlg.cx, dlg.cy);
    // A dialog's position counts from its owner's client area.
    if (owner && !(dlg.style & DS_ABSALIGN)) {
        POINT origin = ClientOrigin(TopLevelOf(owner));
        pixels.left += origin.x, pixels.right += origin.x;
        pixels.top += origin.y, pixels.bottom += origin.y;
    }
    // The dialog and its controls come up as one change of the screen.
    std::optional<ScreenChangeBatch> batch(std::in_place);
    HWND hwnd = CreateWindow(className, dlg.caption, dlg.style & ~WS_VISIBLE, pixels.left,
                             pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top,
                             owner, nullptr, instance, nullptr);
    if (!hwnd)
        return nullptr;
    Window* window = FindWindowRecord(hwnd);
    window->dialog = std::make_unique<DialogData>();
    window->dialog->templateName = transcriptName;
    window->dialog->dialogProc = proc;
    window->dialog->modal = modal;
    window->slots[0x10000 + DWL_USER] = 0;

    for (std::size_t i = 0; i < dlg.controlCount; ++i) {
        const res::ControlTemplate& c = dlg.controls[i];
        RECT r = DialogRectToPixels(c.x, c.y, c.cx, c.cy);
        HWND control = CreateWindow(
            c.className, c.text, c.style, r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd,
            reinterpret_cast<HMENU>(static_cast<uintptr_t>(c.id)), instance, nullptr);
        if (!control) {
            // A control of an unknown class (its library is not loaded) fails the whole dialog.
            DestroyWindow(hwnd);
            return nullptr;
        }
        if (window->dialog->defaultId == 0 && IsPushButton(control) &&
            (c.style & 0x0F) == BS_DEFPUSHBUTTON)
            window->dialog->defaultId = c.id;
    }
    batch.reset();
    if (!transcriptName.empty())
        Record("dialog " + transcriptName);
    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    // Through the window's procedure, so that a dialog whose window is subclassed sees it too.
    BOOL setFocus = static_cast<BOOL>(
        SendInternal(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param));
    if (!FindWindowRecord(hwnd))
        return nullptr;
    if (dlg.style & WS_VISIBLE || modal)
        ShowWindow(hwnd, SW_SHOW);
    if (setFocus && first)
        SetFocus(first);
    return hwnd;
}

int RunModalLoop(HWND hwnd)
{
    MSG msg;
    for (;;) {
        Window* window = FindWindowRecord(hwnd);
        if (!window || !window->dialog || window->dialog->ended)
            break;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The quit message ends the dialog and stays for the loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    Window* window = FindWindowRecord(hwnd);
    return window && window->dialog ? window->dialog->result : -1;
}

}  // namespace plat

using namespace plat;

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param)
{
    PLAT_REQUIRE_SESSION_LOCK();
    const res::DialogTemplate* dlg = FindTemplate(instance, name);
    if (!dlg)
        return nullptr;
    return CreateDialogFromTemplate(instance, *dlg, parent, proc, param, false,
                                    TranscriptNameOf(*dlg));
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return CreateDialogParam(instance, name, parent, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param)
{
    PLAT_REQUIRE_SESSION_LOCK();
    const res::DialogTemplate* dlg = FindTemplate(instance, name);
    if (!dlg)
        return -1;
    HWND owner = parent ? TopLevelOf(parent) : nullptr;
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (owner)
        EnableWindow(owner, FALSE);
    HWND hwnd =
        CreateDialogFromTemplate(instance, *dlg, owner, proc, param, true, TranscriptNameOf(*dlg));
    if (!hwnd) {
        if (owner && ownerWasEnabled)
            EnableWindow(owner, TRUE);
        return -1;
    }
    if (Window* window = FindWindowRecord(hwnd); window && window->dialog)
        window->dialog->ownerDisabledByDialog = owner && ownerWasEnabled;
    int result = RunModalLoop(hwnd);
    if (owner && ownerWasEnabled)
        EnableWindow(owner, TRUE);
    DestroyWindow(hwnd);
    // The owner, or without one the window now on top, becomes active again, and a dialog
    // gives the focus back to the control that had it last.
    HWND next = owner && FindWindowRecord(owner) ? owner : GetActiveWindow();
    if (next)
        SetFocus(LastFocusOf(next));
    return result;
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return DialogBoxParam(instance, name, parent, proc, 0);
}

void EndDialog(HWND hwnd, int result)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window || !window->dialog || window->dialog->ended)
        return;
    window->dialog->result = result;
    if (!window->dialog->modal)
        return;
    window->dialog->ended = true;
    if (!window->dialog->templateName.empty() && !window->dialog->isMessageBox)
        Record("end " + window->dialog->templateName + " " + std::to_string(result));
    // The dialog leaves the screen now; its owner takes input again, unless something else had
    // disabled it before (a message box shown on top of another one that the same owner has).
    {
        // The dialog going, its owner enabled and another window activated: one change.
        ScreenChangeBatch batch;
        window->visible = false;
        if (window->owner && window->dialog->ownerDisabledByDialog)
            EnableWindow(window->owner, TRUE);
        ScreenChanged();
        ActivateAnotherIfLost();
    }
    if (window->task)
        TheScheduler().Wake(window->task);
}

void MapDialogRect(HWND, LPRECT rect)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!rect)
        return;
    rect->left = DialogUnitsToPixelsX(rect->left);
    rect->right = DialogUnitsToPixelsX(rect->right);
    rect->top = DialogUnitsToPixelsY(rect->top);
    rect->bottom = DialogUnitsToPixelsY(rect->bottom);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    PLAT_REQUIRE_SESSION_LOCK();
    SetWindowText(GetDlgItem(dialog, id), text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}
