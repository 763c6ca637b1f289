#include "playerdata/MembershipManager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/LocalDateTime.h"
#include "playerdata/DateTimeManager.h"
#include "playerdata/PlayerPrefManager.h"

namespace {

using namespace std::chrono;

// Far enough to mean "for good", near enough for every clock and format to hold.
const DateTimePoint kLatestExpiry{sys_days{year{2200} / 1 / 1}};
const DateTimePoint kEarliestExpiry{sys_days{year{1970} / 1 / 1}};

PlayerPrefManager* Store() {
    return engine::Required<PlayerPrefManager>(
        "MembershipManager: no PlayerPrefManager, the membership is unknown");
}

}  // namespace

void MembershipManager::AddMembershipCharge(int32_t _days) {
    PlayerPrefManager* store = Store();
    if (!store) return;
    DateTimePoint now = DateTimeManager::Now();
    DateTimePoint expiry = store->ReadMembershipExpireTime();
    DateTimePoint base = std::clamp(now <= expiry ? expiry : now, kEarliestExpiry, kLatestExpiry);

    // Days on the calendar, not multiples of 24 hours: the new expiry shows the same
    // time of day as the start, across daylight-saving changes too. The count is held
    // so that neither the calendar nor the clock can overflow.
    int64_t roomAfter = floor<days>(kLatestExpiry - base).count() + 1;
    int64_t roomBefore = floor<days>(base - kEarliestExpiry).count();
    int64_t added = std::clamp<int64_t>(_days, -roomBefore, roomAfter);
    std::string zone = DateTimeManager::TimeZoneId();
    engine::LocalDateTime local = engine::ToLocal(zone, base);
    local.day += static_cast<int32_t>(added);
    DateTimePoint next = std::clamp(engine::FromLocal(zone, local), kEarliestExpiry, kLatestExpiry);
    store->UpdateMembershipExpireDate(DateTimeManager::FormatDate(next));
}

bool MembershipManager::ReadMembershipActive() const {
    PlayerPrefManager* store = Store();
    if (!store) return false;
    return DateTimeManager::Now() <= store->ReadMembershipExpireTime();
}
