/*
 * Turns the day difference from DateTimeManager into a yes or no for the daily rules.
 */
#include "rewards/DailyDate.h"

#include "engine/core/Log.h"
#include "playerdata/DateTimeManager.h"

bool IsNewDaySince(std::string_view _lastTime, std::string_view _owner, std::string_view _what) {
    std::optional<int32_t> days = DateTimeManager::DaysSince(_lastTime);
    if (!days) return true;
    // A difference of -2 is logged as 2 days ahead and then answers no below.
    if (*days < 0)
        engine::LogWarning(
            "{}: the {} \"{}\" is {} day(s) ahead of the device clock; nothing is due before "
            "the day after it",
            _owner, _what, _lastTime, -*days);
    return *days > 0;
}
