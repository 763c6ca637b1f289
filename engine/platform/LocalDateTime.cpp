/*
 * Turns moments into calendar fields and back through ICU, and reads and writes the fixed text
 * form of those fields. Both conversions build a new calendar with CalendarIn, which settles the
 * zone and what happens around daylight-saving changes; the overloads that take a device just
 * supply its zone id. The text functions involve no zone. The one piece of shared state is the
 * mutex-guarded set of zone ids already warned about.
 */
#include "engine/platform/LocalDateTime.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Clock = std::chrono::system_clock;

void WarnUnknownZoneOnce(std::string_view zoneId) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> warned;
    std::lock_guard lock(mutex);
    // std::less<> lets the set compare a string_view directly, so a repeated lookup builds no
    // string.
    if (warned.find(zoneId) != warned.end()) return;
    warned.emplace(zoneId);
    LogWarning("DeviceServices: unknown time zone \"{}\", using UTC", zoneId);
}

std::unique_ptr<icu::Calendar> CalendarIn(std::string_view zoneId) {
    auto id = icu::UnicodeString::fromUTF8(
        icu::StringPiece(zoneId.data(), static_cast<int32_t>(zoneId.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    // ICU answers an id it does not know with its "unknown" zone instead of an error, so that zone
    // has to be tested for.
    if (!zone || *zone == icu::TimeZone::getUnknown()) {
        WarnUnknownZoneOnce(zoneId);
        zone.reset(icu::TimeZone::getGMT()->clone());
    }
    UErrorCode status = U_ZERO_ERROR;
    // Gregorian whatever the device locale: the daily rules count Gregorian days.
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(zone.release(), icu::Locale::getRoot(), status);
    // The calendar has adopted the zone by now, which is why it was released above.
    if (U_FAILURE(status)) return nullptr;
    // These two matter to FromLocal only. In Europe/Paris 02:30 on the spring change day does not
    // exist and becomes 03:00; on the autumn day it comes twice and the earlier, summer-time one
    // is taken.
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    return calendar;
}

// A field of exactly `width` digits.
bool Digits(std::string_view text, size_t at, size_t width, int32_t& out) {
    if (at + width > text.size()) return false;
    // from_chars alone would accept a minus sign, so "-1" has to be refused here.
    for (size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + width, out);
    return ec == std::errc() && end == text.data() + at + width;
}

}  // namespace

std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    LocalDateTime t;
    if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day) ||
        !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) ||
        !Digits(text, 17, 2, t.second))
        return std::nullopt;
    // Month and day are left to date.ok() below, which knows the length of each month: 2027-02-29
    // fails there.
    if (t.year < kEarliestClockYear || t.year > kLatestClockYear || t.hour > 23 || t.minute > 59 ||
        t.second > 59)
        return std::nullopt;
    using namespace std::chrono;
    year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                        day{static_cast<unsigned>(t.day)}};
    if (!date.ok()) return std::nullopt;
    // c_encoding counts from Sunday as 0, the order of DayOfWeek: 2027-01-05 gives 2, Tuesday.
    t.dayOfWeek = static_cast<DayOfWeek>(weekday{sys_days{date}}.c_encoding());
    return t;
}

std::string FormatLocalDateTime(const LocalDateTime& t) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

std::string LocalDateTimeForm() {
    return fmt::format("a local date and time from {} to {} like 2027-01-05T09:00:00",
                       kEarliestClockYear, kLatestClockYear);
}

LocalDateTime ToLocal(std::string_view zoneId, Clock::time_point t) {
    LocalDateTime out;
    auto calendar = CalendarIn(zoneId);
    if (!calendar) return out;
    // Rounds down, also before 1970: half a millisecond before the epoch becomes -1 ms and shows
    // 23:59:59 of the day before, where truncation would show 00:00:00.
    auto ms = std::chrono::floor<std::chrono::milliseconds>(t.time_since_epoch()).count();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(static_cast<UDate>(ms), status);
    // All reads share one status, and ICU keeps a failure in it, so a single check at the end is
    // enough.
    auto field = [&](UCalendarDateFields f) { return calendar->get(f, status); };
    out.year = field(UCAL_EXTENDED_YEAR);
    // ICU counts months from 0, so January arrives as 0.
    out.month = field(UCAL_MONTH) + 1;
    out.day = field(UCAL_DATE);
    out.hour = field(UCAL_HOUR_OF_DAY);
    out.minute = field(UCAL_MINUTE);
    out.second = field(UCAL_SECOND);
    // UCAL_SUNDAY is 1, so ICU's Tuesday, 3, becomes 2.
    out.dayOfWeek = static_cast<DayOfWeek>(field(UCAL_DAY_OF_WEEK) - UCAL_SUNDAY);
    if (U_FAILURE(status)) return LocalDateTime{};
    return out;
}

Clock::time_point FromLocal(std::string_view zoneId, const LocalDateTime& local) {
    auto calendar = CalendarIn(zoneId);
    if (!calendar) return Clock::time_point{};
    // A new calendar holds the current time; without this its leftover fields could take part in
    // the result.
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, local.year);
    calendar->set(UCAL_MONTH, local.month - 1);
    // The calendar is lenient by default: January 32 resolves to February 1.
    calendar->set(UCAL_DATE, local.day);
    calendar->set(UCAL_HOUR_OF_DAY, local.hour);
    calendar->set(UCAL_MINUTE, local.minute);
    calendar->set(UCAL_SECOND, local.second);
    calendar->set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    UDate ms = calendar->getTime(status);
    if (U_FAILURE(status)) return Clock::time_point{};
    return Clock::time_point{std::chrono::milliseconds{static_cast<int64_t>(std::llround(ms))}};
}

LocalDateTime ToLocal(const DeviceServices& device, Clock::time_point t) {
    return ToLocal(device.TimeZoneId(), t);
}

Clock::time_point FromLocal(const DeviceServices& device, const LocalDateTime& local) {
    return FromLocal(device.TimeZoneId(), local);
}

}  // namespace engine
