// PlayerPrefManager: the wallet, touch-effect and profile-shop unlocks, and the
// membership expiry. Same write and read paths as the story operations.
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/storage/PreferenceStore.h"
#include "playerdata/DateTimeManager.h"
#include "playerdata/PlayerPrefManager.h"
#include "playerdata/RecordList.h"

// ------------------------------------------------------------------ currencies

namespace {
// The setter and the getter of each currency share one key. A changed string would leave counts
// saved under the old one unread in the preferences.
constexpr std::string_view kGemKey = "PlayerGem";
constexpr std::string_view kKeyKey = "PlayerKey";
constexpr std::string_view kCoinKey = "PlayerCoin";
// What a new player owns.
constexpr int32_t kStartGems = 40;
// The start amounts reach the store code only as the last argument of the reads; the setters never
// use them.
constexpr int32_t kStartKeys = 4;
constexpr int32_t kStartCoins = 0;
}  // namespace

// Takes the new total, not a change: to add 5 gems to 40, a caller passes 45.
void PlayerPrefManager::SetPlayerGem(int32_t _gemCount) {
    SaveIntMember(kGemKey, _gemCount, &DataOnlineUser::playerGem);
}

int32_t PlayerPrefManager::ReadPlayerGem() const {
    return ReadIntMember(kGemKey, &DataOnlineUser::playerGem, kStartGems);
}

void PlayerPrefManager::SetPlayerKey(int32_t _keyCount) {
    SaveIntMember(kKeyKey, _keyCount, &DataOnlineUser::playerKey);
}

int32_t PlayerPrefManager::ReadPlayerKey() const {
    return ReadIntMember(kKeyKey, &DataOnlineUser::playerKey, kStartKeys);
}

void PlayerPrefManager::SetPlayerCoin(int32_t _coinCount) {
    SaveIntMember(kCoinKey, _coinCount, &DataOnlineUser::playerCoin);
}

int32_t PlayerPrefManager::ReadPlayerCoin() const {
    return ReadIntMember(kCoinKey, &DataOnlineUser::playerCoin, kStartCoins);
}

// ------------------------------------------------------------------ touch effects

namespace {
// Each effect has a preference key of its own, so id 7 gives "Unlocked_TouchEffect_7", while the
// record keeps the ids together in one list.
std::string TouchEffectKey(int32_t id) {
    return fmt::format("Unlocked_TouchEffect_{}", id);
}
}  // namespace

// The unlock, the read and the removal must build the key through TouchEffectKey, or a read would
// look under another name than the one written.
void PlayerPrefManager::UnlockTouchEffect(int32_t _touchEffectID) {
    AddToKeyedSet(TouchEffectKey(_touchEffectID), &DataOnlineUser::unlockedTouchEffectList,
                  _touchEffectID);
}

bool PlayerPrefManager::ReadTouchEffectUnlocked(int32_t _touchEffectID) const {
    return ReadKeyedSet(TouchEffectKey(_touchEffectID), &DataOnlineUser::unlockedTouchEffectList,
                        _touchEffectID);
}

void PlayerPrefManager::DebugRemoveTouchEffectUnlock(int32_t _touchEffectID) {
    RemoveFromKeyedSet(TouchEffectKey(_touchEffectID), &DataOnlineUser::unlockedTouchEffectList,
                       _touchEffectID);
}

// ------------------------------------------------------------------ profile shop

namespace {
// The name goes into the key unchanged, so "Gold" and "gold" build two different keys.
std::string ProfileShopItemKey(std::string_view name) {
    return fmt::format("ProfileShopItemUnlocked_{}", name);
}
}  // namespace

void PlayerPrefManager::UnlockProfileShopItem(std::string_view _itemName) {
    // The view becomes an owning string here, so what is kept does not depend on the caller's
    // buffer.
    AddToKeyedSet(ProfileShopItemKey(_itemName), &DataOnlineUser::profileShopItemUnlockedList,
                  std::string(_itemName));
}

bool PlayerPrefManager::ReadProfileShopItemUnlocked(std::string_view _itemName) const {
    return ReadKeyedSet(ProfileShopItemKey(_itemName), &DataOnlineUser::profileShopItemUnlockedList,
                        std::string(_itemName));
}

// ------------------------------------------------------------------ membership expiry

namespace {
constexpr std::string_view kExpireKey = "MembershipExpireDate";
// The same moment in ISO-8601 UTC: it reads in every culture, so a change of the
// phone's language never costs the player paid days.
constexpr std::string_view kExpireUtcKey = "MembershipExpireDateUtc";

// Never a member: 1 January 2023 00:00:00 on the device's clock.
DateTimePoint DefaultExpireTime() {
    // Only the year is set; month, day and time stay at the type's defaults. The conversion uses
    // the device's zone, so the resulting instant differs between zones.
    engine::LocalDateTime local;
    local.year = 2023;
    return engine::FromLocal(DateTimeManager::TimeZoneId(), local);
}
}  // namespace

// Not const, because reading may fill the record's empty date. With the record in use, the
// preferences are not consulted for the text.
std::string PlayerPrefManager::ReadMembershipExpireDate() {
    if (UseRecord()) {
        // The record fills its empty date in memory; the next write saves it.
        if (dataOnlineUser.membershipExpireDate.empty())
            dataOnlineUser.membershipExpireDate = DateTimeManager::FormatDate(DefaultExpireTime());
        return dataOnlineUser.membershipExpireDate;
    }
    return Prefs().GetString(kExpireKey, DateTimeManager::FormatDate(DefaultExpireTime()));
}

void PlayerPrefManager::UpdateMembershipExpireDate(std::string_view _newExpireDate) {
    // The text is saved even when it cannot be parsed. If an older copy stayed beside such text,
    // ReadMembershipExpireTime would fall back to it and return the previous expiry.
    Prefs().SetString(kExpireKey, _newExpireDate);
    // The copy always tells the same moment as the text, or is gone.
    if (auto expiry = DateTimeManager::ParseDate(_newExpireDate))
        Prefs().SetString(kExpireUtcKey, FormatIsoUtc(*expiry));
    else
        Prefs().DeleteKey(kExpireUtcKey);
    NoteDateText(_newExpireDate);
    WriteRecord([&](DataOnlineUser& d) { d.membershipExpireDate = std::string(_newExpireDate); });
}

void PlayerPrefManager::DebugClearMembershipExpireDate() {
    // The text, its UTC copy and the record's field go together. ReadMembershipExpireDate takes an
    // empty field as unset, so the next read gives the 2023 default.
    Prefs().DeleteKey(kExpireKey);
    Prefs().DeleteKey(kExpireUtcKey);
    WriteRecord([&](DataOnlineUser& d) { d.membershipExpireDate.clear(); });
}

// Tries the text, then the UTC copy, then the default. A date written in one language's format may
// fail to parse after a switch to another; the copy then still gives the same moment.
DateTimePoint PlayerPrefManager::ReadMembershipExpireTime() {
    std::string text = ReadMembershipExpireDate();
    if (auto expiry = DateTimeManager::ParseDate(text)) return *expiry;
    std::string copy = Prefs().GetString(kExpireUtcKey, "");
    if (auto expiry = ParseIsoUtc(copy)) {
        engine::LogWarning("PlayerPrefManager: membership expiry \"{}\" read from its UTC copy {}",
                           text, copy);
        return *expiry;
    }
    engine::LogWarning(
        "PlayerPrefManager: membership expiry \"{}\" cannot be read, the membership counts as "
        "expired",
        text);
    // This date lies in the past, so a comparison with the present finds the membership over. The
    // stored text is left alone and can still be read once its format parses again.
    return DefaultExpireTime();
}
