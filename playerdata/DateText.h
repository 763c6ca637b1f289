#pragma once
// Date texts the way the player's phone writes them. This is the one place the game
// uses ICU's date formats; callers pass the device's ICU locale ("en_US") and IANA time
// zone ("Europe/Paris"), and the texts are local wall-clock time without a zone.
// Nothing here logs or reads the device: DateTimeManager does that around it.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

using DateTimePoint = std::chrono::system_clock::time_point;

// The culture's full date and long time ("F"): its full date pattern and its time to
// the second, joined by a space ("Sunday, January 1, 2023 12:00:00 AM" in "en_US",
// "воскресенье, 1 января 2023 г. 00:00:00" in "ru_RU"). Fractions of a second are
// dropped.
std::string FormatDateF(DateTimePoint t, std::string_view locale, std::string_view zone);

// Reads an "F" text of that culture back. The whole text must match the pattern with
// every field in range; letter case and the kind of space (ordinary, no-break or narrow
// no-break) are not held against it (an ICU update once changed the space before "AM",
// and saves written before it have the ordinary one). nullopt when it does not read,
// or when it names a moment the game's clock cannot hold (before 1678 or after 2261).
std::optional<DateTimePoint> ParseDateF(std::string_view text, std::string_view locale,
                                        std::string_view zone);

// The culture's short date and short time ("g": "1/1/23 12:00 AM" in "en_US").
std::string FormatDateG(DateTimePoint t, std::string_view locale, std::string_view zone);

// An ICU pattern in a culture ("MMM dd" in "en_US" gives "Mar 03").
std::string FormatDatePattern(DateTimePoint t, std::string_view pattern, std::string_view locale,
                              std::string_view zone);

// ISO-8601 in UTC to the second ("2025-01-15T10:00:00Z"): the same in every culture.
std::string FormatIsoUtc(DateTimePoint t);
std::optional<DateTimePoint> ParseIsoUtc(std::string_view text);
