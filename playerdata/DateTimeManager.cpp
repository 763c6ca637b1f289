/*
 * Turns moments into stored date texts and back, and counts calendar days between a stored text
 * and today. Each operation takes the clock, culture and zone from one device snapshot. The day
 * tests rest on DaysSince, which parses through ParseDate and its chain of fallback cultures, then
 * compares local dates, not elapsed hours.
 */
#include "playerdata/DateTimeManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/LocalDateTime.h"
#include "playerdata/PlayerPrefManager.h"

namespace {

using namespace std::chrono;

// Stands in for an unreadable date, but a real gap of 1000 days gives the same number, so callers
// cannot tell the two apart.
constexpr int32_t kNeverDays = 1000;

struct DeviceView {
    DateTimePoint now;
    std::string locale;
    std::string zone;
};

// Tests and the game always provide the device; without it the dates still work, in
// UTC, so a misbuilt world logs instead of crashing.
DeviceView Device() {
    engine::World* world = engine::World::CurrentOrNull();
    // A missing world and a world without device services both end in the fallback below.
    const engine::DeviceServices* device = world ? world->services.device : nullptr;
    if (device) return {device->Now(), device->LocaleName(), device->TimeZoneId()};
    engine::LogError("DateTimeManager: no device services, dates use the system clock in UTC");
    return {system_clock::now(), "en_US", "Etc/UTC"};
}

// The local calendar date of `t` (its midnight as a day count).
sys_days LocalDay(DateTimePoint t, std::string_view zone) {
    // Converting to local time first makes 23:30 and 00:30 the next night one day apart, though
    // only an hour passed. Whole dates also keep 23- or 25-hour days from skewing the count.
    engine::LocalDateTime local = engine::ToLocal(zone, t);
    return sys_days{year{local.year} / month{static_cast<unsigned>(local.month)} /
                    day{static_cast<unsigned>(local.day)}};
}

}  // namespace

const std::vector<std::string>& DateTimeManager::LanguageCultures() {
    static const std::vector<std::string> cultures{"en_US", "fr_FR", "de_DE", "id_ID",
                                                   "it_IT", "pt_BR", "ru_RU", "es_ES"};
    return cultures;
}

DateTimePoint DateTimeManager::Now() {
    return Device().now;
}

std::string DateTimeManager::LocaleName() {
    return Device().locale;
}

std::string DateTimeManager::TimeZoneId() {
    return Device().zone;
}

std::string DateTimeManager::FormatDate(DateTimePoint t) {
    DeviceView device = Device();
    return FormatDateF(t, device.locale, device.zone);
}

std::string DateTimeManager::FormatShortDate(DateTimePoint t) {
    DeviceView device = Device();
    return FormatDateG(t, device.locale, device.zone);
}

std::optional<DateTimePoint> DateTimeManager::ParseDate(std::string_view text) {
    if (text.empty()) return std::nullopt;
    DeviceView device = Device();
    // The usual case returns here without logging; the warnings below mark texts that needed a
    // fallback.
    if (auto t = ParseDateF(text, device.locale, device.zone)) return t;

    std::vector<std::string> cultures;
    // The save store may not exist yet, in which case only the built-in cultures are tried.
    if (PlayerPrefManager::instance) cultures = PlayerPrefManager::instance->ReadDateTextCultures();
    for (const std::string& culture : LanguageCultures()) cultures.push_back(culture);
    // Seeded with the device culture, which has just failed. With "en_US" on the device and
    // "fr_FR" stored, the loop tries "fr_FR" once, then goes on to "de_DE".
    std::vector<std::string> tried{device.locale};
    for (const std::string& culture : cultures) {
        if (std::find(tried.begin(), tried.end(), culture) != tried.end()) continue;
        tried.push_back(culture);
        if (auto t = ParseDateF(text, culture, device.zone)) {
            engine::LogWarning("DateTimeManager: \"{}\" is not a {} date, read it as {}", text,
                               device.locale, culture);
            return t;
        }
    }
    if (auto t = ParseIsoUtc(text)) {
        engine::LogWarning("DateTimeManager: \"{}\" is not a {} date, read it as ISO-8601", text,
                           device.locale);
        return t;
    }
    engine::LogWarning("DateTimeManager: cannot read the date \"{}\"", text);
    return std::nullopt;
}

std::optional<int32_t> DateTimeManager::DaysSince(std::string_view _lastTime) {
    auto last = ParseDate(_lastTime);
    if (!last) return std::nullopt;
    DeviceView device = Device();
    // The text carries no zone and is read in the device's current one, so a culture-format date
    // keeps its calendar day after the player travels.
    auto between = LocalDay(device.now, device.zone) - LocalDay(*last, device.zone);
    return static_cast<int32_t>(between.count());
}

bool DateTimeManager::IsDifferentDay(std::string_view _lastTime) {
    std::optional<int32_t> days = DaysSince(_lastTime);
    // A gap of 1 gives true; 0 and -1 give false.
    return !days || *days > 0;
}

int32_t DateTimeManager::NumberOfDaysSince(std::string_view _lastTime) {
    std::optional<int32_t> days = DaysSince(_lastTime);
    // The sign is dropped, so a date three days ahead gives 3 here, while IsDifferentDay returns
    // false for it.
    return days ? std::abs(*days) : kNeverDays;
}
