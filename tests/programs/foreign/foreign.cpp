// foreign.so: a shared object that this build does not list among its modules, shaped like a
// program and a library (WinMain, LibMain). Its constructor runs as soon as anything opens it
// and leaves a file at $FOREIGN_MARK, so a scenario can tell whether any of its code ran.
#include <cstdio>
#include <cstdlib>

namespace {
__attribute__((constructor)) void LeaveMark()
{
    const char* mark = std::getenv("FOREIGN_MARK");
    if (!mark)
        return;
    if (std::FILE* file = std::fopen(mark, "w")) {
        std::fputs("foreign code ran\n", file);
        std::fclose(file);
    }
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int WinMain(void*, void*, char*, int)
{
    return 0;
}
extern "C" __attribute__((visibility("default"))) int LibMain(void*, unsigned short, unsigned short,
                                                              char*)
{
    return 1;
}
