#include "dos/dos_time.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

namespace dos {
namespace {

// TZ may change while the session runs (tests set it), and localtime_r alone would not
// notice; tzset reads the zone file each time, so it runs only when TZ is not what it was.
void FollowTimeZone()
{
    static std::mutex mutex;
    static std::optional<std::string> lastTz;
    static bool set = false;
    const char* tz = std::getenv("TZ");
    std::lock_guard lock(mutex);
    const bool same = set && (tz ? lastTz && *lastTz == tz : !lastTz);
    if (same)
        return;
    ::tzset();
    lastTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    set = true;
}

}  // namespace

DosDateTime PackDosDateTime(std::time_t hostTime)
{
    FollowTimeZone();
    std::tm local{};
    if (!::localtime_r(&hostTime, &local))
        return {};
    const int year = local.tm_year + 1900;
    if (year < 1980)
        return {static_cast<unsigned short>((1 << 5) | 1), 0};
    if (year > 2107)
        return {static_cast<unsigned short>((127 << 9) | (12 << 5) | 31),
                static_cast<unsigned short>((23 << 11) | (59 << 5) | 29)};
    DosDateTime packed;
    packed.date = static_cast<unsigned short>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) |
                                              local.tm_mday);
    // A leap second (tm_sec 60) still fits the field once halved.
    packed.time = static_cast<unsigned short>((local.tm_hour << 11) | (local.tm_min << 5) |
                                              (local.tm_sec / 2));
    return packed;
}

std::time_t UnpackDosDateTime(unsigned date, unsigned time)
{
    const int day = static_cast<int>(date & 0x1F);
    const int month = static_cast<int>((date >> 5) & 0x0F);
    const int hour = static_cast<int>((time >> 11) & 0x1F);
    const int minute = static_cast<int>((time >> 5) & 0x3F);
    const int second = static_cast<int>(time & 0x1F) * 2;
    if (day < 1 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59)
        return -1;
    FollowTimeZone();
    std::tm local{};
    local.tm_year = static_cast<int>((date >> 9) & 0x7F) + 80;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t result = std::mktime(&local);
    // mktime carries 31 February into March; DOS would never have written such a date.
    if (local.tm_mday != day || local.tm_mon != month - 1)
        return -1;
    return result;
}

}  // namespace dos
