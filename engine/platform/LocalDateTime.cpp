#include "engine/platform/LocalDateTime.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Clock = std::chrono::system_clock;

void WarnUnknownZoneOnce(std::string_view zoneId) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> warned;
    std::lock_guard lock(mutex);
    if (warned.find(zoneId) != warned.end()) return;
    warned.emplace(zoneId);
    LogWarning("DeviceServices: unknown time zone \"{}\", using UTC", zoneId);
}

std::unique_ptr<icu::Calendar> CalendarIn(std::string_view zoneId) {
    auto id = icu::UnicodeString::fromUTF8(
        icu::StringPiece(zoneId.data(), static_cast<int32_t>(zoneId.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    if (!zone || *zone == icu::TimeZone::getUnknown()) {
        WarnUnknownZoneOnce(zoneId);
        zone.reset(icu::TimeZone::getGMT()->clone());
    }
    UErrorCode status = U_ZERO_ERROR;
    // Gregorian whatever the device locale: the daily rules count Gregorian days.
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(zone.release(), icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) return nullptr;
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    return calendar;
}

}  // namespace

LocalDateTime ToLocal(std::string_view zoneId, Clock::time_point t) {
    LocalDateTime out;
    auto calendar = CalendarIn(zoneId);
    if (!calendar) return out;
    auto ms = std::chrono::floor<std::chrono::milliseconds>(t.time_since_epoch()).count();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(static_cast<UDate>(ms), status);
    auto field = [&](UCalendarDateFields f) { return calendar->get(f, status); };
    out.year = field(UCAL_EXTENDED_YEAR);
    out.month = field(UCAL_MONTH) + 1;
    out.day = field(UCAL_DATE);
    out.hour = field(UCAL_HOUR_OF_DAY);
    out.minute = field(UCAL_MINUTE);
    out.second = field(UCAL_SECOND);
    out.dayOfWeek = static_cast<DayOfWeek>(field(UCAL_DAY_OF_WEEK) - UCAL_SUNDAY);
    if (U_FAILURE(status)) return LocalDateTime{};
    return out;
}

Clock::time_point FromLocal(std::string_view zoneId, const LocalDateTime& local) {
    auto calendar = CalendarIn(zoneId);
    if (!calendar) return Clock::time_point{};
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, local.year);
    calendar->set(UCAL_MONTH, local.month - 1);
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
