#pragma once
// Calendar dates and times of day in the device's time zone, for the daily rules
// (rewards, missions, resets). Conversions go through ICU with the zone of the
// device services, so a test moves the clock and the zone with a fake.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/DeviceServices.h"

namespace engine {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct LocalDateTime {
    int32_t year = 1970;
    int32_t month = 1;  // 1 to 12
    int32_t day = 1;    // 1 to 31
    int32_t hour = 0;   // 0 to 23
    int32_t minute = 0;
    int32_t second = 0;
    DayOfWeek dayOfWeek = DayOfWeek::Thursday;  // filled by ToLocal, ignored by FromLocal

    bool operator==(const LocalDateTime&) const = default;
};

// The local calendar date and time of `t` in the device's zone (whole seconds).
LocalDateTime ToLocal(const DeviceServices& device, std::chrono::system_clock::time_point t);
// The moment the device's clock shows `local`. Fields out of range roll over, so
// day + 1 at 00:00:00 is the next midnight even at the end of a month. A time that
// the clock skips (a daylight-saving gap) gives the first moment after the gap; a
// time it shows twice gives the first of the two.
std::chrono::system_clock::time_point FromLocal(const DeviceServices& device,
                                                const LocalDateTime& local);

// The same with an IANA zone id; an unknown id is logged once and read as UTC.
LocalDateTime ToLocal(std::string_view zoneId, std::chrono::system_clock::time_point t);
std::chrono::system_clock::time_point FromLocal(std::string_view zoneId,
                                                const LocalDateTime& local);

// The years a tester may set the device clock to: what stored dates and the game's
// expiry rules hold.
inline constexpr int32_t kEarliestClockYear = 1970;
inline constexpr int32_t kLatestClockYear = 2199;

// "2027-01-05T09:00:00": a date and time of day as a tester writes it, exactly in
// this form, every field in range, the year from kEarliestClockYear to
// kLatestClockYear. nullopt otherwise. The day of the week is filled in.
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);
// The same form back (the day of the week is not written).
std::string FormatLocalDateTime(const LocalDateTime& local);
// What a tester is told to write: "a local date and time from 1970 to 2199 like
// 2027-01-05T09:00:00".
std::string LocalDateTimeForm();

}  // namespace engine
