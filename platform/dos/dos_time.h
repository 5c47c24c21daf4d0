// DOS packed dates and times, in local time (the TZ setting): date bits 9-15 the year less
// 1980, 5-8 the month, 0-4 the day; time bits 11-15 the hour, 5-10 the minute, 0-4 the
// seconds halved.
#pragma once

#include <ctime>

namespace dos {

struct DosDateTime {
    unsigned short date = 0;
    unsigned short time = 0;
};

// A host time as DOS keeps it. Times before 1980 or after 2107 are clamped to what the
// fields can hold.
DosDateTime PackDosDateTime(std::time_t hostTime);
// The host time of a packed date and time; -1 when the fields name no valid moment.
std::time_t UnpackDosDateTime(unsigned date, unsigned time);

}  // namespace dos
