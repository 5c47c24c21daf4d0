// _dos_getftime and _dos_setftime on the handle that fileno gives.
#include "dos/dos_api.h"
#include "dos/dos_error.h"
#include "dos/stream.h"

#include <sys/stat.h>

namespace dos {

unsigned _dos_getftime(int handle, unsigned* date, unsigned* time)
{
    // Bytes still buffered reach the host first, so that the time is the one DOS would give.
    if (FILE* stream = StreamOfHandle(handle))
        stream->Flush();
    struct stat info {};
    if (handle < 0 || ::fstat(handle, &info) != 0)
        return static_cast<unsigned>(DosError::InvalidHandle);
    const auto packed = PackDosDateTime(info.st_mtime);
    if (date)
        *date = packed.date;
    if (time)
        *time = packed.time;
    return 0;
}

unsigned _dos_setftime(int handle, unsigned date, unsigned time)
{
    const std::time_t when = UnpackDosDateTime(date, time);
    if (when == -1)
        return static_cast<unsigned>(DosError::AccessDenied);
    FILE* stream = StreamOfHandle(handle);
    if (stream)
        stream->Flush();
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    if (handle < 0 || ::futimens(handle, times) != 0)
        return static_cast<unsigned>(DosError::InvalidHandle);
    if (stream)
        stream->fixedTime =
            DosDateTime{static_cast<unsigned short>(date), static_cast<unsigned short>(time)};
    return 0;
}

}  // namespace dos
