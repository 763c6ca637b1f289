/*
 * Builds a player's ID from the local clock and a random number, then keeps handing out the stored
 * one. RetrieveUserID asks the save store first and calls Make only when the store has nothing, so
 * the clock, zone and generator matter only on that path. Make takes everything it needs as
 * arguments, so equal inputs give an equal ID.
 */
#include "profile/UserID.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/LocalDateTime.h"
#include "playerdata/DateTimeManager.h"
#include "playerdata/PlayerPrefManager.h"

namespace UserID {

namespace {
constexpr int32_t kRandomFrom = 100000;
constexpr int32_t kRandomBelow = 999999;
}  // namespace

std::string Make(DateTimePoint now, const std::string& zone, int32_t random) {
    const engine::LocalDateTime local = engine::ToLocal(zone, now);
    const auto sinceSecond =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) %
        std::chrono::seconds(1);
    // A moment before 1970 counts its milliseconds backwards.
    const auto millisecond = (sinceSecond.count() + 1000) % 1000;
    // The format's {:06} sets only a least width, so a longer number would lengthen the ID:
    // 1234567 becomes 999998, and 5 becomes 100000.
    random = std::clamp(random, kRandomFrom, kRandomBelow - 1);
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}{:03}{:06}", local.year, local.month,
                       local.day, local.hour, local.minute, local.second, millisecond, random);
}

std::string RetrieveUserID() {
    PlayerPrefManager* store =
        engine::Required<PlayerPrefManager>("UserID: no PlayerPrefManager, the player has no ID");
    if (!store) return {};
    std::string id = store->ReadUserID();
    if (!id.empty()) return id;
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int32_t> pick(kRandomFrom, kRandomBelow - 1);
    id = Make(DateTimeManager::Now(), DateTimeManager::TimeZoneId(), pick(generator));
    store->SaveUserID(id);
    engine::LogInfo("UserID: the player's user ID is {}", id);
    return id;
}

}  // namespace UserID
