#pragma once
// The calendar-day tests of the daily and weekly rules, and the device's clock and
// culture for writing and reading stored dates.
//
// Stored dates are local time in the device culture's "F" pattern (DateText.h). A text
// the current culture cannot read (the player changed the phone's language, or the
// text was edited) is tried in every culture this install stored dates in (the save
// store keeps that list), then in the cultures of the game's languages, then as
// ISO-8601, with a warning. A text nothing reads counts as "never", as "" does: the
// daily rules then offer their reward once more rather than never again, and that can
// only follow an edited save, since every culture the game wrote in is tried.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playerdata/DateText.h"

class DateTimeManager {
  public:
    // True when today's local date is later than the date of `_lastTime`; true for ""
    // and for a text that cannot be read. A date in the future (the clock was set back)
    // is not a different day.
    static bool IsDifferentDay(std::string_view _lastTime);
    // Whole calendar days between today and the date of `_lastTime`, in either
    // direction; 1000 for "" and for a text that cannot be read.
    static int32_t NumberOfDaysSince(std::string_view _lastTime);
    // Whole calendar days from the date of `_lastTime` to today: negative when the date
    // lies ahead (the clock was set back); nullopt for "" and for a text that cannot be
    // read. The two tests above are this one read two ways.
    static std::optional<int32_t> DaysSince(std::string_view _lastTime);

    // The device's clock, culture ("en_US") and zone ("Europe/Paris").
    static DateTimePoint Now();
    static std::string LocaleName();
    static std::string TimeZoneId();
    // `t` as a stored date: "F" in the device culture and zone.
    static std::string FormatDate(DateTimePoint t);
    static std::string NowText() { return FormatDate(Now()); }
    // `t` for showing: "g" (short date and time) in the device culture.
    static std::string FormatShortDate(DateTimePoint t);
    // Reads a stored date text (see above); nullopt for "" and for a text nothing reads.
    static std::optional<DateTimePoint> ParseDate(std::string_view text);

    // The cultures of the game's text languages, tried when a date text does not read.
    static const std::vector<std::string>& LanguageCultures();
};
