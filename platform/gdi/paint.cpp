// The little painting that programs do, recorded as a display list that the display draws.
#include "gdi/printer.h"
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "user/window.h"

#include <cstring>

using namespace plat;

namespace {
// A device context is the window it paints, carried in the handle.
Window* WindowOf(HDC dc)
{
    return FindWindowRecord(reinterpret_cast<HWND>(dc));
}
}  // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return nullptr;
    window->needsPaint = false;
    window->paintingBefore = std::move(window->painting);
    window->painting.clear();
    HDC dc = reinterpret_cast<HDC>(hwnd);
    if (paint) {
        paint->hdc = dc;
        paint->fErase = TRUE;
        paint->rcPaint = ClientRect(*window);
    }
    return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT*)
{
    PLAT_REQUIRE_SESSION_LOCK();
    // Most windows paint nothing of their own (a dialog's controls, a message box): their
    // paint leaves the screen as it was, and the displays need not look again.
    Window* window = FindWindowRecord(hwnd);
    if (!window) {
        ScreenChanged();
        return;
    }
    bool same = window->painting == window->paintingBefore;
    window->paintingBefore.clear();
    if (!same)
        ScreenChanged();
}

HDC GetDC(HWND hwnd)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return reinterpret_cast<HDC>(hwnd);
}
int ReleaseDC(HWND, HDC)
{
    PLAT_REQUIRE_SESSION_LOCK();
    ScreenChanged();
    return 1;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (IsPrinterDC(dc)) {
        if (!text || count < 0)
            return FALSE;
        PrintText(dc, std::string_view(text, static_cast<std::size_t>(count)));
        return TRUE;
    }
    Window* window = WindowOf(dc);
    if (!window || !text || count < 0)
        return FALSE;
    PaintedText painted;
    painted.x = x;
    painted.y = y;
    painted.text.assign(text, static_cast<std::size_t>(count));
    window->painting.push_back(std::move(painted));
    return TRUE;
}

int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (IsPrinterDC(dc)) {
        if (!text)
            return 0;
        PrintText(dc, count < 0 ? std::string_view(text)
                                : std::string_view(text, static_cast<std::size_t>(count)));
        return 13;
    }
    Window* window = WindowOf(dc);
    if (!window || !text || !rect)
        return 0;
    PaintedText painted;
    painted.drawText = true;
    painted.rect = *rect;
    painted.format = format;
    painted.text =
        count < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(count));
    window->painting.push_back(std::move(painted));
    return 13;
}

HBRUSH GetStockObject(int index)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(index + 1));
}
