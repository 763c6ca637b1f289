// PlayerPrefManager: the dated records of the daily and weekly rules (member reward,
// daily login, missions, ad gifts, coin exchange) and the cultures their date texts
// were written in. Same write and read paths as the story operations.
#include <fmt/format.h>

#include "engine/storage/PreferenceStore.h"
#include "playerdata/DateTimeManager.h"
#include "playerdata/PlayerPrefManager.h"
#include "playerdata/RecordList.h"

// ------------------------------------------------------------------ member reward date

namespace {
constexpr std::string_view kMembershipRewardKey = "MembershipRewardLastObtainDate";
}  // namespace

void PlayerPrefManager::UpdateMembershipRewardLastObtainDate(std::string_view _lastObtainDate) {
    // The record and file first, then the key: this operation has always run that way.
    WriteRecord([&](DataOnlineUser& d) {
        // The argument is only a view of the caller's characters, so the record takes its own
        // copy.
        d.membershipRewardLastObtainDate = std::string(_lastObtainDate);
    });
    Prefs().SetString(kMembershipRewardKey, _lastObtainDate);
    // Date texts are stored as plain text, so the locale in force at saving is noted beside them.
    // Each setter of a date text in this group does the same; a new one should too, or its culture
    // may be absent from the list.
    NoteDateText(_lastObtainDate);
}

std::string PlayerPrefManager::ReadMembershipRewardLastObtainDate() const {
    // Empty text means no date on the key path. The text is returned unparsed, and reading it as a
    // date is left to the caller.
    return ReadTextMember(kMembershipRewardKey, "",
                          &DataOnlineUser::membershipRewardLastObtainDate);
}

// ------------------------------------------------------------------ daily login

namespace {
constexpr std::string_view kDailyLoginNumberKey = "DailyLoginRewardLastObtainDateNumber";
constexpr std::string_view kDailyLoginTimeKey = "DailyLoginRewardLastObtainTime";
// Stands for no login reward yet on the key path. Being negative, it stays apart from a stored
// date number of 0.
constexpr int32_t kNoDailyLogin = -1;
}  // namespace

// The day number and the time text are saved by separate calls. Neither updates the other, so a
// caller that needs both current must make both calls.
void PlayerPrefManager::SetDailyLoginLastObtainDateNumber(int32_t _dateNumber) {
    SaveIntMember(kDailyLoginNumberKey, _dateNumber,
                  &DataOnlineUser::dailyLoginRewardLastObtainDateNumber);
}

int32_t PlayerPrefManager::ReadDailyLoginLastObtainDateNumber() const {
    return ReadIntMember(kDailyLoginNumberKey,
                         &DataOnlineUser::dailyLoginRewardLastObtainDateNumber, kNoDailyLogin);
}

void PlayerPrefManager::SetDailyLoginLastObtainDateTime(std::string_view _dateTime) {
    SaveTextMember(kDailyLoginTimeKey, _dateTime, &DataOnlineUser::dailyLoginRewardLastObtainTime);
    NoteDateText(_dateTime);
}

std::string PlayerPrefManager::ReadDailyLoginLastObtainDateTime() const {
    return ReadTextMember(kDailyLoginTimeKey, "", &DataOnlineUser::dailyLoginRewardLastObtainTime);
}

// ------------------------------------------------------------------ daily missions

namespace {
constexpr std::string_view kMissionResetKey = "DailyMissionLastResetTime";
// Progress and claimed state have a key each in the preference store, while the record holds them
// together in one entry per mission.
std::string MissionProgressKey(int32_t missionID) {
    return fmt::format("DailyMissionProcess_{}", missionID);
}
std::string MissionClaimedKey(int32_t missionID) {
    return fmt::format("DailyMissionProcessClaimed_{}", missionID);
}
}  // namespace

void PlayerPrefManager::SaveDailyMissionLastResetTimer(std::string_view _dateTime) {
    SaveTextMember(kMissionResetKey, _dateTime, &DataOnlineUser::dailyMissionLastResetTime);
    NoteDateText(_dateTime);
}

std::string PlayerPrefManager::ReadDailyMissionLastResetTimer() const {
    return ReadTextMember(kMissionResetKey, "", &DataOnlineUser::dailyMissionLastResetTime);
}

void PlayerPrefManager::SetDailyMissionProgress(int32_t _missionID, int32_t _progress) {
    Prefs().SetInt(MissionProgressKey(_missionID), _progress);
    // An existing entry is changed in place so that its claimed state survives: mission 7 with
    // progress 3 and claimed 1, set to 5, becomes 5 and still 1. Only a mission without an entry
    // gets a new one, with claimed 0.
    WriteRecord([&](DataOnlineUser& d) {
        auto match = [&](const DailyMissionStruct& e) { return e.missionID == _missionID; };
        if (DailyMissionStruct* e = record::FindFirst(d.dailyMissionList, match))
            e->progress = _progress;
        else
            d.dailyMissionList.push_back({_missionID, _progress, 0});
    });
}

// A mission with no entry or no key reads as 0, the same answer as one whose progress was set to
// 0.
int32_t PlayerPrefManager::ReadDailyMissionProgress(int32_t _missionID) const {
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.dailyMissionList,
                                    [&](const auto& x) { return x.missionID == _missionID; });
        return e ? e->progress : 0;
    }
    return Prefs().GetInt(MissionProgressKey(_missionID), 0);
}

void PlayerPrefManager::SetDailyMissionProgressClaimed(int32_t _missionID, int32_t _claimed) {
    Prefs().SetInt(MissionClaimedKey(_missionID), _claimed);
    // The counterpart of the progress setter: here progress is what must survive. A mission
    // claimed before any progress was saved gets an entry with progress 0. The claimed number is
    // stored as given, not reduced to 0 or 1.
    WriteRecord([&](DataOnlineUser& d) {
        auto match = [&](const DailyMissionStruct& e) { return e.missionID == _missionID; };
        if (DailyMissionStruct* e = record::FindFirst(d.dailyMissionList, match))
            e->claimed = _claimed;
        else
            d.dailyMissionList.push_back({_missionID, 0, _claimed});
    });
}

int32_t PlayerPrefManager::ReadDailyMissionProgressClaimed(int32_t _missionID) const {
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.dailyMissionList,
                                    [&](const auto& x) { return x.missionID == _missionID; });
        return e ? e->claimed : 0;
    }
    return Prefs().GetInt(MissionClaimedKey(_missionID), 0);
}

// ------------------------------------------------------------------ ad gift timers

namespace {
constexpr std::string_view kGemADKey = "gemADLastTime";
constexpr std::string_view kKeyADKey = "keyADLastTime";
}  // namespace

// The gem and key timers are independent texts under their own keys, so watching one kind of ad
// does not move the other's time.
void PlayerPrefManager::SetLastGemADDateTime(std::string_view _lastSeenDateTime) {
    SaveTextMember(kGemADKey, _lastSeenDateTime, &DataOnlineUser::gemADLastTime);
    NoteDateText(_lastSeenDateTime);
}
std::string PlayerPrefManager::ReadLastGemADDateTime() const {
    return ReadTextMember(kGemADKey, "", &DataOnlineUser::gemADLastTime);
}
void PlayerPrefManager::SetLastKeyADDateTime(std::string_view _lastSeenDateTime) {
    SaveTextMember(kKeyADKey, _lastSeenDateTime, &DataOnlineUser::keyADLastTime);
    NoteDateText(_lastSeenDateTime);
}
std::string PlayerPrefManager::ReadLastKeyADDateTime() const {
    return ReadTextMember(kKeyADKey, "", &DataOnlineUser::keyADLastTime);
}

// ------------------------------------------------------------------ coin exchange

namespace {
std::string ExchangeTimeKey(int32_t itemID) {
    return fmt::format("CoinExchangeLastResetTime_{}", itemID);
}
std::string ExchangeLeftKey(int32_t itemID) {
    return fmt::format("CoinExchangePurchaseLeft_{}", itemID);
}
}  // namespace

void PlayerPrefManager::SetCoinExchangeLastExchangeTime(int32_t _itemID,
                                                        std::string_view _dateTime) {
    Prefs().SetString(ExchangeTimeKey(_itemID), _dateTime);
    NoteDateText(_dateTime);
    // The edit changes only the time of an existing entry and leaves its remaining purchases
    // alone; refilling those takes a separate call to SetCoinExchangePurchaseLeft.
    WriteRecord([&](DataOnlineUser& d) {
        auto match = [&](const CoinExchangeStruct& e) { return e.itemID == _itemID; };
        if (CoinExchangeStruct* e = record::FindFirst(d.coinExchangeList, match))
            e->coinExchangeLastResetTime = std::string(_dateTime);
        else
            d.coinExchangeList.push_back({_itemID, std::string(_dateTime), 0});
    });
}

std::string PlayerPrefManager::ReadCoinExchangeLastExchangeTime(int32_t _itemID) const {
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.coinExchangeList,
                                    [&](const auto& x) { return x.itemID == _itemID; });
        // A missing entry gives empty text, matching the default of the key path, so callers see
        // one form of no time.
        return e ? e->coinExchangeLastResetTime : std::string();
    }
    return Prefs().GetString(ExchangeTimeKey(_itemID), "");
}

void PlayerPrefManager::SetCoinExchangePurchaseLeft(int32_t _itemID, int32_t _purchaseLeft) {
    Prefs().SetInt(ExchangeLeftKey(_itemID), _purchaseLeft);
    // Only the remaining count of an existing entry changes. A new entry starts with an empty time
    // text, which reads back just as a missing time does.
    WriteRecord([&](DataOnlineUser& d) {
        auto match = [&](const CoinExchangeStruct& e) { return e.itemID == _itemID; };
        if (CoinExchangeStruct* e = record::FindFirst(d.coinExchangeList, match))
            e->coinExchangePurchaseLeft = _purchaseLeft;
        else
            d.coinExchangeList.push_back({_itemID, "", _purchaseLeft});
    });
}

// The limit comes from the caller because it is not stored here. It answers only when there is no
// entry or no key; a stored 0 is returned as 0 and is not replaced by the limit.
int32_t PlayerPrefManager::ReadCoinExchangePurchaseLeft(int32_t _itemID,
                                                        int32_t _defaultLimit) const {
    if (UseRecord()) {
        auto* e = record::FindFirst(dataOnlineUser.coinExchangeList,
                                    [&](const auto& x) { return x.itemID == _itemID; });
        return e ? e->coinExchangePurchaseLeft : _defaultLimit;
    }
    return Prefs().GetInt(ExchangeLeftKey(_itemID), _defaultLimit);
}

// ------------------------------------------------------------------ cultures of dates

namespace {
constexpr std::string_view kDateCulturesKey = "DateTextCultures";
constexpr size_t kMaxDateCultures = 8;
}  // namespace

void PlayerPrefManager::NoteDateText(std::string_view text) {
    // Empty text holds no date and so has no culture to note. The locale is asked for now, not
    // taken from the text, so this must run while the locale that wrote the text is still in
    // force.
    if (!text.empty()) RememberDateTextCulture(DateTimeManager::LocaleName());
}

void PlayerPrefManager::RememberDateTextCulture(std::string_view _locale) {
    // Names are joined with semicolons, so one containing a semicolon would come back as two, and
    // an empty one would be lost on reading. Both are turned away before anything is read or
    // written.
    if (_locale.empty() || _locale.find(';') != std::string_view::npos) return;
    std::vector<std::string> cultures = ReadDateTextCultures();
    if (!cultures.empty() && cultures.front() == _locale) return;  // the usual case: no write
    // Removing the name before putting it in front keeps each name once, newest first: with a, b,
    // c stored, noting c gives c, a, b.
    std::erase(cultures, std::string(_locale));
    cultures.insert(cultures.begin(), std::string(_locale));
    // Runs after the insert, so the name cut off is the one at the end, the longest unused, and
    // never the one just added.
    if (cultures.size() > kMaxDateCultures) cultures.resize(kMaxDateCultures);
    std::string joined;
    for (const std::string& culture : cultures) {
        if (!joined.empty()) joined += ';';
        joined += culture;
    }
    Prefs().SetString(kDateCulturesKey, joined);
}

std::vector<std::string> PlayerPrefManager::ReadDateTextCultures() const {
    std::vector<std::string> cultures;
    std::string stored = Prefs().GetString(kDateCulturesKey, "");
    size_t start = 0;
    // For "en-US;fr-FR" the first pass cuts at 5 and moves to 6; the second finds no semicolon,
    // takes the end, 11, and moves to 12, which ends the loop. The order is kept, newest first.
    while (start < stored.size()) {
        size_t end = stored.find(';', start);
        if (end == std::string::npos) end = stored.size();
        // Skips empty pieces, so doubled or trailing semicolons add no blank names, and empty
        // stored text gives an empty list.
        if (end > start) cultures.push_back(stored.substr(start, end - start));
        start = end + 1;
    }
    return cultures;
}
