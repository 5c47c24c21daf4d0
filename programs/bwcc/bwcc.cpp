// The library's entry: registers its control classes, which every task can then use.
#include "bwcc.h"

namespace {
bool Register(HINSTANCE instance, LPCSTR name, WNDPROC proc)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}
}  // namespace

WINAPI_EXPORT int PASCAL LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    return Register(instance, "BorShade", BorShadeProc) &&
                   Register(instance, "BorStatic", BorStaticProc)
               ? 1
               : 0;
}
