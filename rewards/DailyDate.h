#pragma once
// The question every daily rule asks of a stored date: has a new calendar day begun
// since it? As DateTimeManager::IsDifferentDay: yes for "" and for a text that cannot
// be read (the reward is offered once more rather than never again), no for today.
// A date ahead of today means the device clock was moved back after it was stored:
// nothing is due until the day after it, so moving the clock back and forth again
// never pays one day twice. That case is logged, naming the rule and the date.
#include <string_view>

bool IsNewDaySince(std::string_view _lastTime, std::string_view _owner, std::string_view _what);
