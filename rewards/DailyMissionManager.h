#pragma once
// Daily missions: small counted goals whose progress starts again each calendar day.
// Game events report a mission number with TriggerMission; the library's mission panel
// shows the authored missions and pays a finished one once per day.
//
//   1 the application starts (once per launch)   5 a chapter is completed
//   2 each minute of play, up to 16              6 a rewarded ad is requested
//   3 an outfit is confirmed                     7 any mission reward is claimed
//   4 a story choice is taken
//
// The manager lives for the whole run. When it starts (once per run) it resets every
// listed mission if a new day has begun since the last reset, counts mission 1 and
// starts the play timer. The reset is tested only then: a game left running past
// midnight keeps the day's progress until its next start. Numbers the list does not
// hold are still counted, and never shown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "playerdata/DefinitionManager.h"

class DailyMissionManager : public engine::PersistentSingleton<DailyMissionManager> {
  public:
    static constexpr int32_t kMissionAppStart = 1;
    static constexpr int32_t kMissionPlayMinute = 2;
    static constexpr int32_t kMissionOutfit = 3;
    static constexpr int32_t kMissionChoice = 4;
    static constexpr int32_t kMissionChapter = 5;
    static constexpr int32_t kMissionRewardedAd = 6;
    static constexpr int32_t kMissionClaim = 7;
    // The play timer counts one minute at a time while mission 2 is below this.
    static constexpr int32_t kPlayMinuteLimit = 16;
    static constexpr double kPlayMinuteSeconds = 60;

    // One authored mission.
    struct DailyMissionStruct {
        int32_t missionID = 0;
        int32_t missionRequireCount = 1;
        int32_t missionRewardAmount = 0;                         // the number the row shows
        std::vector<DefinitionManager::Item> missionRewardItem;  // what a claim grants
    };

    // Editor field: the missions in display order.
    std::vector<DailyMissionStruct> dailyMissionList;
    std::string lastResetDate;

    // Adds 1 to the mission's progress (held at the 32-bit limit).
    void TriggerMission(int32_t _missionID);
    // Pays a finished, unclaimed mission: counts mission 7, grants the reward and marks
    // it claimed, in one frame. Anything else (not listed, not finished, claimed
    // already) is logged and pays nothing. True when it paid.
    bool ClaimMissionReward(int32_t _missionID);
    // The first listed mission with that number; an empty record (with the warning
    // "DailyMissionManager: Search daily mission data: cannot find mission id: N")
    // when there is none.
    DailyMissionStruct ReadDailyMissionData(int32_t _missionID) const;
    const std::vector<DailyMissionStruct>& ReadDailyMissionList() const { return dailyMissionList; }
    // Listed, not claimed today, and progress at the required count.
    bool ReadMissionClaimable(int32_t _missionID) const;
    // Progress and claimed of every listed mission back to 0.
    void ResetAllMissionProgress();
    // The debug console's reset: as a first start on a new day.
    void DebugResetDailyMission();

  protected:
    void Start() override;

  private:
    const DailyMissionStruct* FindMission(int32_t _missionID) const;
    engine::Routine IEPlayTimer();
};
