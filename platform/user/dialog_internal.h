// What the two halves of the dialog manager, and the message box, share.
#pragma once

#include "module_resources.h"
#include "windows.h"

#include <string>

namespace plat {

// Creates a dialog and its controls from a template, runs its WM_INITDIALOG and shows it.
// transcriptName is written in a "dialog" line unless empty.
HWND CreateDialogFromTemplate(HINSTANCE instance, const res::DialogTemplate& dlg, HWND owner,
                              DLGPROC proc, LPARAM param, bool modal,
                              const std::string& transcriptName);
// Runs a modal dialog's loop until EndDialog; returns its result.
int RunModalLoop(HWND dialog);
// The control of a dialog that had the focus last, or the first tab stop.
HWND LastFocusOf(HWND dialog);
// A BUTTON of style BS_PUSHBUTTON or BS_DEFPUSHBUTTON.
bool IsPushButton(HWND hwnd);
// The focus moved to `control`, a child of the dialog: a push button that gets the focus is
// the default one meanwhile; any other control gives the default border back to the dialog's
// default button.
void FollowFocusWithDefaultButton(HWND dialog, HWND control);
// The window procedure of the dialog class.
LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat
