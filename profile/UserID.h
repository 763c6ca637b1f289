#pragma once
// The player's user ID: what a player quotes to support and what a personal mail is
// addressed to. It is made once, on the first visit to the library, and never changes.
//
// The ID is one run of 23 digits: the local date and time it was made (year, month,
// day, hour in 24-hour form, minute, second, millisecond: 17 digits) followed by a
// random number from 100000 to 999998.
#include <cstdint>
#include <string>

#include "playerdata/DateText.h"

namespace UserID {

// The ID for the local time `now` in the time zone `zone` with the random part `random`
// (held to 100000 to 999998).
std::string Make(DateTimePoint now, const std::string& zone, int32_t random);

// The stored ID; when there is none yet, a new one from the device's clock, stored at
// once. "" (logged) when the game has no save store.
std::string RetrieveUserID();

}  // namespace UserID
