/*
 * Counts progress per mission number in the player store and pays finished missions. Start settles
 * the day first, then counts the launch and starts the play timer; later events arrive through
 * TriggerMission. The claim path checks everything before it writes anything. Progress and claimed
 * marks live only in the store, so readers such as the mission rows see each change at their next
 * read.
 */
#include "rewards/DailyMissionManager.h"

#include "engine/core/Log.h"
#include "playerdata/CountMath.h"
#include "playerdata/DateTimeManager.h"
#include "playerdata/ItemObtainer.h"
#include "playerdata/PlayerPrefManager.h"
#include "rewards/DailyDate.h"

namespace {

PlayerPrefManager* Store() {
    return engine::Required<PlayerPrefManager>(
        "DailyMissionManager: no PlayerPrefManager, missions are not counted");
}

}  // namespace

void DailyMissionManager::Start() {
    if (PlayerPrefManager* prefs = Store()) {
        lastResetDate = prefs->ReadDailyMissionLastResetTimer();
        if (IsNewDaySince(lastResetDate, "DailyMissionManager", "last mission reset")) {
            // The new date is stored with the reset, so a second start on the same day keeps the
            // progress made since.
            prefs->SaveDailyMissionLastResetTimer(DateTimeManager::NowText());
            ResetAllMissionProgress();
        }
    }
    // Must follow the reset, which would otherwise wipe this launch's count. The timer below also
    // has to see the new day's progress.
    TriggerMission(kMissionAppStart);
    StartRoutine(IEPlayTimer());
}

engine::Routine DailyMissionManager::IEPlayTimer() {
    // The store is read again on each turn, so the timer resumes from saved progress: at 14 it
    // waits two more minutes and ends at 16. A minute cut short by quitting is not counted.
    while (PlayerPrefManager::instance && PlayerPrefManager::instance->ReadDailyMissionProgress(
                                              kMissionPlayMinute) < kPlayMinuteLimit) {
        co_await engine::WaitSeconds(kPlayMinuteSeconds);
        TriggerMission(kMissionPlayMinute);
    }
}

void DailyMissionManager::TriggerMission(int32_t _missionID) {
    PlayerPrefManager* prefs = Store();
    if (!prefs) return;
    // Progress is not capped at the required count; the row limits the number it displays instead.
    prefs->SetDailyMissionProgress(_missionID,
                                   SaturatingAdd(prefs->ReadDailyMissionProgress(_missionID), 1));
}

// Returns a pointer into dailyMissionList, valid only while that list is unchanged, or null
// without logging. With duplicate numbers the first entry wins.
const DailyMissionManager::DailyMissionStruct* DailyMissionManager::FindMission(
    int32_t _missionID) const {
    for (const DailyMissionStruct& mission : dailyMissionList)
        if (mission.missionID == _missionID) return &mission;
    return nullptr;
}

DailyMissionManager::DailyMissionStruct DailyMissionManager::ReadDailyMissionData(
    int32_t _missionID) const {
    if (const DailyMissionStruct* mission = FindMission(_missionID)) return *mission;
    engine::LogWarning("DailyMissionManager: Search daily mission data: cannot find mission id: {}",
                       _missionID);
    return {};
}

bool DailyMissionManager::ReadMissionClaimable(int32_t _missionID) const {
    const DailyMissionStruct* mission = FindMission(_missionID);
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    if (!mission || !prefs) return false;
    // Any stored value other than 1 counts as unclaimed.
    return prefs->ReadDailyMissionProgressClaimed(_missionID) != 1 &&
           prefs->ReadDailyMissionProgress(_missionID) >= mission->missionRequireCount;
}

bool DailyMissionManager::ClaimMissionReward(int32_t _missionID) {
    const DailyMissionStruct mission = ReadDailyMissionData(_missionID);
    PlayerPrefManager* prefs = Store();
    if (!prefs) return false;
    // An unlisted mission also comes back with an empty reward, so FindMission is asked again to
    // tell a listed mission without a reward from an unknown number.
    if (FindMission(_missionID) && mission.missionRewardItem.empty()) {
        engine::LogError("DailyMissionManager: mission {} has no reward; it stays claimable",
                         _missionID);
        return false;
    }
    if (mission.missionRewardItem.empty()) return false;  // not listed (warned above)
    if (!ReadMissionClaimable(_missionID)) {
        engine::LogInfo("DailyMissionManager: mission {} is {}; nothing is paid", _missionID,
                        prefs->ReadDailyMissionProgressClaimed(_missionID) == 1
                            ? "claimed already today"
                            : "not finished");
        return false;
    }
    ItemObtainer* obtainer = engine::Required<ItemObtainer>(
        "DailyMissionManager: no ItemObtainer, the mission stays claimable");
    if (!obtainer) return false;
    // The count, the grant and the claim in one frame: the store commits all or none.
    TriggerMission(kMissionClaim);
    obtainer->AddItemToPlayerInventory(mission.missionRewardItem);
    prefs->SetDailyMissionProgressClaimed(_missionID, 1);
    engine::LogInfo("DailyMissionManager: mission {} claimed", _missionID);
    return true;
}

void DailyMissionManager::ResetAllMissionProgress() {
    PlayerPrefManager* prefs = Store();
    if (!prefs) return;
    for (const DailyMissionStruct& mission : dailyMissionList) {
        prefs->SetDailyMissionProgress(mission.missionID, 0);
        prefs->SetDailyMissionProgressClaimed(mission.missionID, 0);
    }
}

void DailyMissionManager::DebugResetDailyMission() {
    if (PlayerPrefManager* prefs = Store()) prefs->SaveDailyMissionLastResetTimer("");
    lastResetDate.clear();
    // Reset before counting, so a listed mission 1 ends at 1 as after a real launch.
    ResetAllMissionProgress();
    TriggerMission(kMissionAppStart);
}
