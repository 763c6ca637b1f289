/*
 * Checks the conversions between instants and local date-times, and the text form of a local
 * date-time. One table of instants with their local readings is used in both directions: ToLocal
 * must give the reading, and FromLocal must lead back to the instant. Further tables cover what a
 * round trip cannot reach, namely local times that do not exist, out-of-range days and months, an
 * unknown zone and malformed text. The zone is a setting of the fake device, so it has to be set
 * before each conversion.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/FakeDeviceServices.h"
#include "engine/platform/LocalDateTime.h"

namespace engine {

// GoogleTest finds this by argument-dependent lookup when a comparison fails. It therefore stands
// in engine itself, since that lookup does not see into the unnamed namespace below.
void PrintTo(const LocalDateTime& t, std::ostream* os) {
    *os << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
        << t.second << " weekday " << static_cast<int>(t.dayOfWeek);
}

namespace {

using namespace std::chrono;
using D = DayOfWeek;

// Used in failure messages, to tell apart rows that share a zone.
int64_t Seconds(system_clock::time_point t) {
    return duration_cast<seconds>(t.time_since_epoch()).count();
}

system_clock::time_point Utc(year_month_day date, seconds timeOfDay) {
    return sys_days{date} + timeOfDay;
}

// One instant and what a wall clock in the zone shows at it, weekday included.
struct ZoneCase {
    const char* zone;
    system_clock::time_point utc;
    LocalDateTime local;
};

// Instants on both sides of local midnights and daylight-saving changes.
const ZoneCase kCases[] = {
    {"Asia/Tokyo", Utc(2025y / 1 / 15, 14h + 59min + 59s), {2025, 1, 15, 23, 59, 59, D::Wednesday}},
    {"Asia/Tokyo", Utc(2025y / 1 / 15, 15h), {2025, 1, 16, 0, 0, 0, D::Thursday}},
    {"Asia/Tokyo", Utc(2024y / 12 / 31, 15h), {2025, 1, 1, 0, 0, 0, D::Wednesday}},
    {"America/New_York",
     Utc(2025y / 1 / 1, 4h + 59min + 59s),
     {2024, 12, 31, 23, 59, 59, D::Tuesday}},
    {"America/New_York", Utc(2025y / 1 / 1, 5h), {2025, 1, 1, 0, 0, 0, D::Wednesday}},
    {"America/New_York", Utc(2025y / 7 / 4, 4h), {2025, 7, 4, 0, 0, 0, D::Friday}},  // EDT
    {"America/New_York", Utc(2025y / 3 / 9, 6h + 59min + 59s), {2025, 3, 9, 1, 59, 59, D::Sunday}},
    {"America/New_York", Utc(2025y / 3 / 9, 7h), {2025, 3, 9, 3, 0, 0, D::Sunday}},
    {"America/New_York", Utc(2025y / 11 / 2, 5h + 30min), {2025, 11, 2, 1, 30, 0, D::Sunday}},
    {"America/New_York", Utc(2025y / 11 / 2, 6h + 30min), {2025, 11, 2, 1, 30, 0, D::Sunday}},
    {"Asia/Kolkata",
     Utc(2025y / 1 / 15, 18h + 29min + 59s),
     {2025, 1, 15, 23, 59, 59, D::Wednesday}},
    {"Etc/UTC", Utc(2024y / 2 / 29, 12h), {2024, 2, 29, 12, 0, 0, D::Thursday}},
    {"Etc/UTC", Utc(1969y / 12 / 31, 23h + 59min + 59s), {1969, 12, 31, 23, 59, 59, D::Wednesday}},
};

// The 1969 row is the hard one here: it is -1 s from the epoch, and with 999 ms added it is -1 ms.
// That must be floored to -1 s; cutting toward zero would show 1970-01-01 00:00:00.
TEST(PlatformLocalTime, ToLocalUsesTheDeviceZone) {
    FakeDeviceServices device;
    for (const auto& c : kCases) {
        device.SetTimeZoneId(c.zone);
        EXPECT_EQ(ToLocal(device, c.utc), c.local) << c.zone << " " << Seconds(c.utc);
        // Part of a second never moves the date or time shown.
        EXPECT_EQ(ToLocal(device, c.utc + 999ms), c.local) << c.zone << " " << Seconds(c.utc);
    }
}

TEST(PlatformLocalTime, FromLocalRoundTrips) {
    FakeDeviceServices device;
    for (const auto& c : kCases) {
        device.SetTimeZoneId(c.zone);
        auto back = FromLocal(device, ToLocal(device, c.utc));
        // 01:30 on the New York fall-back day is shown twice; FromLocal picks the first.
        if (c.utc == Utc(2025y / 11 / 2, 6h + 30min)) {
            // 05:30 UTC is 01:30 in daylight time and 06:30 UTC is 01:30 in standard time. The
            // local fields are equal, so the later instant comes back an hour early.
            EXPECT_EQ(back, Utc(2025y / 11 / 2, 5h + 30min));
        } else {
            EXPECT_EQ(back, c.utc) << c.zone << " " << Seconds(c.utc);
        }
    }
}

TEST(PlatformLocalTime, FromLocalResolvesGapsAndRollsOver) {
    struct Case {
        const char* zone;
        LocalDateTime local;
        system_clock::time_point utc;
    };
    // The rows leave the weekday out, so the date and time alone must settle the instant. 30
    // February 2024, for example, is one day past the leap day and rolls to 1 March, whose
    // midnight in New York is 05:00 UTC.
    const Case cases[] = {
        // 02:30 does not exist in New York on 9 March 2025: the first moment after the gap.
        {"America/New_York", {2025, 3, 9, 2, 30, 0}, Utc(2025y / 3 / 9, 7h)},
        // Santiago skips midnight itself (00:00 → 01:00 on 8 September 2024).
        {"America/Santiago", {2024, 9, 8, 0, 0, 0}, Utc(2024y / 9 / 8, 4h)},
        // Day 32 of January and month 13: "tomorrow" and "next year" need no month logic.
        {"Asia/Tokyo", {2025, 1, 32, 0, 0, 0}, Utc(2025y / 1 / 31, 15h)},
        {"Asia/Tokyo", {2024, 13, 1, 0, 0, 0}, Utc(2024y / 12 / 31, 15h)},
        {"America/New_York", {2024, 2, 30, 0, 0, 0}, Utc(2024y / 3 / 1, 5h)},
    };
    FakeDeviceServices device;
    for (const auto& c : cases) {
        device.SetTimeZoneId(c.zone);
        EXPECT_EQ(FromLocal(device, c.local), c.utc) << c.zone;
    }
}

TEST(PlatformLocalTime, UnknownZoneIsReadAsUtcAndLoggedOnce) {
    FakeDeviceServices device;
    device.SetTimeZoneId("Mars/Olympus_Mons");
    // Capture begins after the zone id is set, so the one warning expected below has to come from
    // the two conversions together, not one from each.
    LogCapture log;
    const auto t = Utc(2025y / 6 / 1, 23h + 30min);
    EXPECT_EQ(ToLocal(device, t), (LocalDateTime{2025, 6, 1, 23, 30, 0, D::Sunday}));
    EXPECT_EQ(FromLocal(device, {2025, 6, 1, 23, 30, 0}), t);
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{
                  "DeviceServices: unknown time zone \"Mars/Olympus_Mons\", using UTC"});
}

TEST(PlatformLocalTime, TesterDateTimesReadOnlyInTheirOneForm) {
    struct Good {
        const char* text;
        LocalDateTime local;
    };
    // The text carries no weekday, so the parser has to work it out from the date. The third and
    // fourth rows sit at the two ends of the accepted years, 1970 and 2199.
    const Good good[] = {
        {"2027-01-05T09:00:00", {2027, 1, 5, 9, 0, 0, D::Tuesday}},
        {"2024-02-29T23:59:59", {2024, 2, 29, 23, 59, 59, D::Thursday}},
        {"1970-01-01T00:00:00", {1970, 1, 1, 0, 0, 0, D::Thursday}},
        {"2199-12-31T12:30:05", {2199, 12, 31, 12, 30, 5, D::Tuesday}},
    };
    for (const Good& g : good) {
        auto parsed = ParseLocalDateTime(g.text);
        // ASSERT rather than EXPECT, because the lines below dereference the result.
        ASSERT_TRUE(parsed) << g.text;
        EXPECT_EQ(*parsed, g.local) << g.text;
        EXPECT_EQ(FormatLocalDateTime(*parsed), g.text);
    }
    // Several rows keep the right length of 19 characters while a digit or separator is out of
    // place, so a length check alone would let them through. The last one starts with a full-width
    // digit, which takes three bytes in UTF-8.
    const char* bad[] = {
        "",
        "2027-01-05",
        "2027-01-05 09:00:00",   // a space for the T
        "2027-01-05T09:00",      // no seconds
        "2027-01-05T09:00:00Z",  // a zone: the text is local time
        "2027-1-05T09:00:000",
        "2027-01-05T9:00:00 ",
        "+027-01-05T09:00:00",
        "2027-00-05T09:00:00",
        "2027-13-05T09:00:00",
        "2027-02-29T09:00:00",  // not a leap year
        "2027-04-31T09:00:00",
        "2027-01-00T09:00:00",
        "2027-01-05T24:00:00",
        "2027-01-05T09:60:00",
        "2027-01-05T09:00:60",  // no leap seconds either
        "1969-12-31T23:59:59",
        "2200-01-01T00:00:00",
        "２027-01-05T09:00:00",
    };
    for (const char* b : bad) EXPECT_FALSE(ParseLocalDateTime(b)) << b;
}

}  // namespace
}  // namespace engine
