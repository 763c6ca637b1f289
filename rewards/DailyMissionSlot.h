#pragma once
// One row of the mission list: the mission's title, its progress as "p / n" and a bar,
// the reward with a claim button while unclaimed, and a claimed mark once paid. The
// button can be pressed only when the mission is finished and not claimed. The row
// reads the store again whenever it becomes visible.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "rewards/DailyMissionManager.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

class DailyMissionSlot : public engine::Behaviour {
  public:
    // Editor fields.
    engine::Slider* missionProgressSlider = nullptr;
    engine::Button* claimButton = nullptr;
    engine::Text* progressText = nullptr;
    engine::Text* missionTitleText = nullptr;
    engine::Text* rewardText = nullptr;
    engine::Image* rewardIcon = nullptr;            // the first reward item's picture (may be null)
    engine::GameObject* rewardAmountObj = nullptr;  // shown while unclaimed
    engine::GameObject* rewardClaimedObj = nullptr;  // shown once claimed

    int32_t missionID = 0;
    int32_t missionRequireCount = 1;
    std::string missionTitleTag;  // "DailyMission_Title_" + the number
    int32_t displayLangID = -1;
    bool dataInitialized = false;

    void InitializeDailyMissionSlot(
        const DailyMissionManager::DailyMissionStruct& _dailyMissionData);
    void RefreshMissionSlotData();
    // Claims, then refreshes every row (mission 7's row counts the claim).
    void ButtonClaimItem();

  protected:
    void OnEnable() override;
};
