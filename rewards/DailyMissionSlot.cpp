/*
 * Fills one mission row and redraws it from the player store. InitializeDailyMissionSlot copies
 * the fixed mission data once; RefreshMissionSlotData then reads progress and the claimed mark
 * each time, so the row holds no count of its own that could go stale. A press on the claim button
 * goes to DailyMissionManager, and the redraw afterwards shows the outcome.
 */
#include "rewards/DailyMissionSlot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "library/UiText.h"
#include "playerdata/PlayerPrefManager.h"
#include "rewards/DailyMissionDisplayManager.h"
#include "rewards/RewardContent.h"

void DailyMissionSlot::InitializeDailyMissionSlot(
    const DailyMissionManager::DailyMissionStruct& _dailyMissionData) {
    missionID = _dailyMissionData.missionID;
    missionRequireCount = _dailyMissionData.missionRequireCount;
    missionTitleTag = "DailyMission_Title_" + std::to_string(missionID);
    if (rewardText) rewardText->text = std::to_string(_dailyMissionData.missionRewardAmount);
    // Only the first reward item picks the picture; with no reward the icon keeps the one it had.
    if (rewardIcon && !_dailyMissionData.missionRewardItem.empty())
        rewardIcon->sprite = RewardItemSprite(_dailyMissionData.missionRewardItem.front().itemType);
    RefreshMissionSlotData();
    // Set last, so OnEnable cannot draw a row whose number and title tag are not filled in yet.
    dataInitialized = true;
}

void DailyMissionSlot::RefreshMissionSlotData() {
    // The title is looked up on each refresh, so it follows a change of language.
    if (missionTitleText) missionTitleText->text = ReadUiText(missionTitleTag);
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    const int32_t progress = prefs ? prefs->ReadDailyMissionProgress(missionID) : 0;
    const bool claimed = prefs && prefs->ReadDailyMissionProgressClaimed(missionID) == 1;
    // The loader refuses counts below 1; a row made by hand with one still divides safely.
    const int32_t required = std::max(missionRequireCount, 1);
    if (progressText)
        progressText->text =
            fmt::format("{} / {}", std::min(progress, missionRequireCount), missionRequireCount);
    if (missionProgressSlider)
        missionProgressSlider->SetValueWithoutNotify(static_cast<float>(progress) /
                                                     static_cast<float>(required));
    if (claimButton) claimButton->interactable = !claimed && progress >= missionRequireCount;
    if (rewardAmountObj) rewardAmountObj->SetActive(!claimed);
    if (rewardClaimedObj) rewardClaimedObj->SetActive(claimed);
}

void DailyMissionSlot::ButtonClaimItem() {
    // The result can be ignored, since a refused claim changes nothing in the store and the redraw
    // shows the row as before.
    if (DailyMissionManager::instance) DailyMissionManager::instance->ClaimMissionReward(missionID);
    if (DailyMissionDisplayManager::instance)
        DailyMissionDisplayManager::instance->RefreshAllDailyMissionSlots();
    else
        RefreshMissionSlotData();
}

void DailyMissionSlot::OnEnable() {
    if (dataInitialized) RefreshMissionSlotData();
}
