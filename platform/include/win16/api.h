// The Windows API functions that the platform provides (KERNEL, USER, GDI).
#pragma once

#include "platform_export.h"
#include "win16/types.h"

#define WINAPI_IMPORT extern "C" PLATFORM_API

// KERNEL
WINAPI_IMPORT UINT WinExec(LPCSTR lpCmdLine, UINT nCmdShow);
WINAPI_IMPORT HINSTANCE LoadLibrary(LPCSTR lpLibFileName);
WINAPI_IMPORT void FreeLibrary(HINSTANCE hLibModule);
WINAPI_IMPORT int GetModuleFileName(HINSTANCE hInstance, LPSTR lpFilename, int nSize);
WINAPI_IMPORT UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize);
WINAPI_IMPORT UINT GetSystemDirectory(LPSTR lpBuffer, UINT uSize);
WINAPI_IMPORT DWORD GetTickCount();
// nNumber * nNumerator / nDenominator, rounded half away from zero, computed without overflow
// of the product; -1 when nDenominator is 0 or the result does not fit in an int.
WINAPI_IMPORT int MulDiv(int nNumber, int nNumerator, int nDenominator);
// A setting of WIN.INI in the Windows directory: the value of lpKeyName in [lpAppName], or
// lpDefault. Returns the length copied.
WINAPI_IMPORT int GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                   LPSTR lpReturnedString, int nSize);
WINAPI_IMPORT void Yield();

// USER: classes and windows
WINAPI_IMPORT ATOM RegisterClass(const WNDCLASS* lpWndClass);
WINAPI_IMPORT BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance);
WINAPI_IMPORT BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASS* lpWndClass);
WINAPI_IMPORT int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount);
WINAPI_IMPORT HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x,
                                int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                HINSTANCE hInstance, LPVOID lpParam);
WINAPI_IMPORT BOOL DestroyWindow(HWND hWnd);
WINAPI_IMPORT BOOL ShowWindow(HWND hWnd, int nCmdShow);
WINAPI_IMPORT void UpdateWindow(HWND hWnd);
WINAPI_IMPORT void InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
WINAPI_IMPORT BOOL IsWindow(HWND hWnd);
WINAPI_IMPORT BOOL IsWindowVisible(HWND hWnd);
WINAPI_IMPORT BOOL IsWindowEnabled(HWND hWnd);
WINAPI_IMPORT BOOL EnableWindow(HWND hWnd, BOOL bEnable);
WINAPI_IMPORT HWND SetFocus(HWND hWnd);
WINAPI_IMPORT HWND GetFocus();
WINAPI_IMPORT HWND GetActiveWindow();
WINAPI_IMPORT HWND GetParent(HWND hWnd);
WINAPI_IMPORT HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
WINAPI_IMPORT int GetDlgCtrlID(HWND hWnd);
// Sizes in pixels. A window's rectangle here is its client area (CreateWindow and MoveWindow
// place the client area), so a program adds these to find the room a window takes on the screen.
WINAPI_IMPORT int GetSystemMetrics(int nIndex);
WINAPI_IMPORT void GetClientRect(HWND hWnd, LPRECT lpRect);
WINAPI_IMPORT void GetWindowRect(HWND hWnd, LPRECT lpRect);
WINAPI_IMPORT BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy,
                                UINT uFlags);
WINAPI_IMPORT BOOL IsIconic(HWND hWnd);
WINAPI_IMPORT BOOL IsZoomed(HWND hWnd);
WINAPI_IMPORT HWND SetActiveWindow(HWND hWnd);
WINAPI_IMPORT void BringWindowToTop(HWND hWnd);
WINAPI_IMPORT void CloseWindow(HWND hWnd);
WINAPI_IMPORT BOOL OpenIcon(HWND hWnd);
WINAPI_IMPORT UINT ArrangeIconicWindows(HWND hWnd);
WINAPI_IMPORT int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
WINAPI_IMPORT int GetScrollPos(HWND hWnd, int nBar);
WINAPI_IMPORT void SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
WINAPI_IMPORT void GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
WINAPI_IMPORT void ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
WINAPI_IMPORT void MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
WINAPI_IMPORT int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
WINAPI_IMPORT int GetWindowTextLength(HWND hWnd);
WINAPI_IMPORT void SetWindowText(HWND hWnd, LPCSTR lpString);
WINAPI_IMPORT LONG GetWindowLong(HWND hWnd, int nIndex);
WINAPI_IMPORT LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong);
WINAPI_IMPORT WORD GetWindowWord(HWND hWnd, int nIndex);
WINAPI_IMPORT WORD SetWindowWord(HWND hWnd, int nIndex, WORD wNewWord);
// Pointer-sized window data. Windows 3.1 keeps far pointers in GetWindowLong slots; a host
// pointer no longer fits in a LONG, so programs and libraries keep theirs here. GWL_WNDPROC
// and a dialog's DWL_DLGPROC are read and set here only (SetWindowPtr with GWL_WNDPROC
// subclasses the window); a dialog's DWL_MSGRESULT and DWL_USER are the same values through
// SetWindowLong and SetWindowPtr.
WINAPI_IMPORT LRESULT GetWindowPtr(HWND hWnd, int nIndex);
WINAPI_IMPORT LRESULT SetWindowPtr(HWND hWnd, int nIndex, LRESULT value);
WINAPI_IMPORT WNDPROC GetWindowProc(HWND hWnd);
WINAPI_IMPORT WNDPROC SetWindowProc(HWND hWnd, WNDPROC proc);

// USER: messages
WINAPI_IMPORT LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
WINAPI_IMPORT BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
WINAPI_IMPORT BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
WINAPI_IMPORT BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                               UINT wRemoveMsg);
WINAPI_IMPORT BOOL TranslateMessage(const MSG* lpMsg);
WINAPI_IMPORT LRESULT DispatchMessage(const MSG* lpMsg);
WINAPI_IMPORT void PostQuitMessage(int nExitCode);
WINAPI_IMPORT LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
WINAPI_IMPORT LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                                     LPARAM lParam);
// A message number in 0xC000..0xFFFF, the same for every caller that gives the same name.
WINAPI_IMPORT UINT RegisterWindowMessage(LPCSTR lpString);

// USER: dialogs
WINAPI_IMPORT HWND CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                DLGPROC lpDialogFunc);
WINAPI_IMPORT HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                     DLGPROC lpDialogFunc, LPARAM dwInitParam);
WINAPI_IMPORT int DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                            DLGPROC lpDialogFunc);
WINAPI_IMPORT int DialogBoxParam(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                 DLGPROC lpDialogFunc, LPARAM dwInitParam);
WINAPI_IMPORT void EndDialog(HWND hDlg, int nResult);
WINAPI_IMPORT LRESULT DefDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
WINAPI_IMPORT BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);
WINAPI_IMPORT HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
WINAPI_IMPORT void MapDialogRect(HWND hDlg, LPRECT lpRect);
WINAPI_IMPORT LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                         LPARAM lParam);
WINAPI_IMPORT void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
WINAPI_IMPORT int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount);

// USER: menus. A window's menu bar comes from its class's lpszMenuName or from CreateWindow's
// hMenu; choosing a command sends the window WM_COMMAND with the item's id.
WINAPI_IMPORT HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName);
WINAPI_IMPORT BOOL DestroyMenu(HMENU hMenu);
WINAPI_IMPORT HMENU GetMenu(HWND hWnd);
WINAPI_IMPORT BOOL SetMenu(HWND hWnd, HMENU hMenu);
WINAPI_IMPORT void DrawMenuBar(HWND hWnd);
WINAPI_IMPORT HMENU GetSubMenu(HMENU hMenu, int nPos);
WINAPI_IMPORT int GetMenuItemCount(HMENU hMenu);
WINAPI_IMPORT int EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
WINAPI_IMPORT DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);

// USER: message boxes, sounds, cursors, icons, help
WINAPI_IMPORT int MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
WINAPI_IMPORT void MessageBeep(UINT uType);
WINAPI_IMPORT HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
WINAPI_IMPORT HCURSOR SetCursor(HCURSOR hCursor);
WINAPI_IMPORT HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
WINAPI_IMPORT BOOL DestroyIcon(HICON hIcon);
WINAPI_IMPORT BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, DWORD dwData);

// GDI: painting is recorded as a display list for the display to draw
WINAPI_IMPORT HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
WINAPI_IMPORT void EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
WINAPI_IMPORT HDC GetDC(HWND hWnd);
WINAPI_IMPORT int ReleaseDC(HWND hWnd, HDC hDC);
WINAPI_IMPORT BOOL TextOut(HDC hDC, int x, int y, LPCSTR lpString, int nCount);
WINAPI_IMPORT int DrawText(HDC hDC, LPCSTR lpString, int nCount, LPRECT lpRect, UINT uFormat);
WINAPI_IMPORT HBRUSH GetStockObject(int nIndex);

// GDI: printing. The session's one printer is the display: on the web page a document printed
// opens the browser's print dialog. Each TextOut or DrawText on a printer's device context is
// a line (or, for DrawText, lines) of the document, in the order drawn; positions do not count.
WINAPI_IMPORT HDC CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput,
                           const void* lpInitData);
WINAPI_IMPORT BOOL DeleteDC(HDC hDC);
WINAPI_IMPORT int StartDoc(HDC hDC, const DOCINFO* lpdi);
WINAPI_IMPORT int EndDoc(HDC hDC);
WINAPI_IMPORT int AbortDoc(HDC hDC);
WINAPI_IMPORT int StartPage(HDC hDC);
WINAPI_IMPORT int EndPage(HDC hDC);
