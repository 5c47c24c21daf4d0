// DOS packed dates and times, and the last-write time of an open file.
#include "dos/dos_time.h"

#include "dos_test_machine.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

namespace {

using dos_test::TempMachine;

// Checks the conversion between host times and packed DOS dates and times, then the setting and
// reading of an open file's time through its handle. The helpers compute the expected values on
// their own: the date word holds the years since 1980 from bit 9 up, the month from bit 5 and the
// day below. Because the conversion follows the local zone, the conversion tests pin TZ with
// ScopedTimeZone around the calls whose result depends on it.
unsigned PackedDate(int year, int month, int day)
{
    return static_cast<unsigned>(((year - 1980) << 9) | (month << 5) | day);
}
// Seconds are stored halved, so 9:05:30 gives 9 << 11 | 5 << 5 | 15 = 18607, and 9:05:31 gives the
// same.
unsigned PackedTime(int hour, int minute, int second)
{
    return static_cast<unsigned>((hour << 11) | (minute << 5) | (second / 2));
}

// timegm reads the fields as UTC whatever TZ says, so the expected moment stays the same inside a
// ScopedTimeZone.
std::time_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return ::timegm(&fields);
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // The old value is copied because setenv may invalidate the pointer getenv gave. An unset
        // TZ leaves m_old empty, which the destructor tells apart from a TZ set to an empty
        // string.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST(DosTime, PacksAndUnpacksAcrossTheRange)
{
    ScopedTimeZone zone("UTC");
    struct Case {
        int year, month, day, hour, minute, second;
    };
    // The seconds are even so that each case survives the round trip. The first and last cases are
    // the ends of the range, as seven bits of year reach 1980 + 127 = 2107.
    const Case cases[] = {
        {1980, 1, 1, 0, 0, 0},      {1994, 3, 7, 9, 5, 30},     {1995, 12, 25, 18, 30, 0},
        {1999, 12, 31, 23, 59, 58}, {2000, 2, 29, 12, 0, 0},    {2024, 7, 15, 6, 45, 12},
        {2038, 1, 19, 3, 14, 6},    {2107, 12, 31, 23, 59, 58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const auto when = Utc(c.year, c.month, c.day, c.hour, c.minute, c.second);
        const auto packed = dos::PackDosDateTime(when);
        EXPECT_EQ(packed.date, PackedDate(c.year, c.month, c.day));
        EXPECT_EQ(packed.time, PackedTime(c.hour, c.minute, c.second));
        EXPECT_EQ(dos::UnpackDosDateTime(packed.date, packed.time), when);
    }
    // Odd seconds go down to the even second before them.
    EXPECT_EQ(dos::PackDosDateTime(Utc(1994, 3, 7, 9, 5, 31)).time, PackedTime(9, 5, 30));
    // What the fields cannot hold is clamped.
    EXPECT_EQ(dos::PackDosDateTime(Utc(1975, 6, 1, 12, 0, 0)).date, PackedDate(1980, 1, 1));
    // The time is clamped together with the date: noon in 1975 becomes midnight on 1 January 1980.
    EXPECT_EQ(dos::PackDosDateTime(Utc(1975, 6, 1, 12, 0, 0)).time, 0u);
    // Fields that name no moment.
    EXPECT_EQ(dos::UnpackDosDateTime(PackedDate(1994, 2, 30), 0), -1);
    // Month 13 fits the four bits of its field, as hour 24 fits its five, so such values can be
    // packed and must be refused when unpacking.
    EXPECT_EQ(dos::UnpackDosDateTime(PackedDate(1994, 13, 1), 0), -1);
    EXPECT_EQ(dos::UnpackDosDateTime(PackedDate(1994, 0, 1), 0), -1);
    EXPECT_EQ(dos::UnpackDosDateTime(PackedDate(1994, 1, 1), PackedTime(24, 0, 0)), -1);
}

TEST(DosTime, FollowsTheLocalTimeZone)
{
    const auto when = Utc(1994, 3, 7, 9, 5, 30);
    {
        ScopedTimeZone zone("EST5EDT");
        EXPECT_EQ(dos::PackDosDateTime(when).time, PackedTime(4, 5, 30));
        // 3:00 UTC is still the evening before in this zone, so the date changes as well as the
        // hour.
        EXPECT_EQ(dos::PackDosDateTime(Utc(1994, 7, 1, 3, 0, 0)).date, PackedDate(1994, 6, 30));
        EXPECT_EQ(dos::UnpackDosDateTime(PackedDate(1994, 3, 7), PackedTime(4, 5, 30)), when);
    }
    {
        // In a POSIX zone string the sign counts westward, so -9 lies nine hours ahead of UTC:
        // 9:05 becomes 18:05.
        ScopedTimeZone zone("JST-9");
        EXPECT_EQ(dos::PackDosDateTime(when).time, PackedTime(18, 5, 30));
    }
}

class DosFileTimeTest : public ::testing::Test {
protected:
    TempMachine machine = TempMachine::Bare();
};

TEST_F(DosFileTimeTest, GetAndSetOnTheHandleOfAStream)
{
    dos::FILE* file = dos::fopen("C:\\WINDIR.VRB", "wt");
    ASSERT_NE(file, nullptr);
    dos::fputs("WIN.INI\n", file);
    const unsigned date = PackedDate(1995, 12, 25);
    const unsigned time = PackedTime(18, 30, 0);
    ASSERT_EQ(dos::_dos_setftime(dos::fileno(file), date, time), 0u);
    dos::fputs("SYSTEM\n", file);  // still buffered when the time was set
    // Closing writes out the buffered text, which would ordinarily stamp the file with the present
    // time; the checks below want the time set earlier to win.
    ASSERT_EQ(dos::fclose(file), 0);

    struct stat info {};
    ASSERT_EQ(::stat(machine.C("WINDIR.VRB").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, Utc(1995, 12, 25, 18, 30, 0));
    EXPECT_EQ(dos_test::ReadHostFile(machine.C("WINDIR.VRB")), "WIN.INI\r\nSYSTEM\r\n");

    file = dos::fopen("C:\\WINDIR.VRB", "rt");
    unsigned gotDate = 0;
    unsigned gotTime = 0;
    ASSERT_EQ(dos::_dos_getftime(dos::fileno(file), &gotDate, &gotTime), 0u);
    EXPECT_EQ(gotDate, date);
    EXPECT_EQ(gotTime, time);
    dos::fclose(file);
}

TEST_F(DosFileTimeTest, BadHandlesAndBadFields)
{
    unsigned date = 0;
    unsigned time = 0;
    EXPECT_NE(dos::_dos_getftime(-1, &date, &time), 0u);
    EXPECT_NE(dos::_dos_getftime(9999, &date, &time), 0u);
    EXPECT_NE(dos::_dos_setftime(9999, PackedDate(1994, 1, 1), 0), 0u);
    dos::FILE* file = dos::fopen("C:\\X.TXT", "w");
    // The handle is good here, so only the date, 31 February, can be the cause of the refusal.
    EXPECT_NE(dos::_dos_setftime(dos::fileno(file), PackedDate(1994, 2, 31), 0), 0u);
    EXPECT_EQ(dos::fclose(file), 0);
}

}  // namespace
