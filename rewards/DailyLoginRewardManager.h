#pragma once
// The seven-day login calendar of the library. On the first library visit of a new
// calendar day its panel opens; the panel's one button claims the next day of the
// calendar (and closes it). The calendar moves on one day per day claimed, whatever the
// gap since the last claim: missed days neither reset it nor skip ahead, and after the
// seventh day it starts again at the first. The gift page opens the same panel at any
// time to show the calendar; its button then only closes it.
//
// The day index and the date of the last claim are the two stored records; the fields
// below are copies, read again when the scene starts and after each claim. A claim's
// grant and its record are written in the same frame, so the store commits both or
// neither.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "playerdata/DefinitionManager.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class DailyLoginRewardManager : public engine::SceneSingleton<DailyLoginRewardManager> {
  public:
    static constexpr int32_t kCalendarDays = 7;
    static constexpr int32_t kNeverClaimed = -1;

    // One calendar day.
    struct RewardDetails {
        std::string desc;  // an editor's note, never shown
        std::vector<DefinitionManager::Item> rewardContent;
    };

    // Editor fields. A calendar is seven days; with any other count (the content file
    // was refused) nothing opens and nothing is claimed, so the day stays due.
    std::vector<RewardDetails> rewardDetailList;
    engine::GameObject* DailyLoginRewardPanel = nullptr;
    // One mark per day, shown on the days of the current round already claimed.
    std::vector<engine::GameObject*> DailyLoginCompleteMark;
    // One frame per day, around the day the button would claim (may be empty).
    std::vector<engine::GameObject*> DailyLoginNextMark;
    engine::Text* claimText = nullptr;
    // One label per day: "Day N" in the current language when the panel opens.
    std::vector<engine::Text*> dayLabels;

    std::string lastObtainDate;
    int32_t lastObtainDateNumber = kNeverClaimed;
    bool isNewDay = false;

    // Reads the copies from the store.
    void ResetDailyRewardStat();
    // Shows (with the marks and the button's word) or hides the panel.
    void EnableDailyLoginPanel(bool _stat);
    // The panel's button: claims when a day is due, then closes.
    void ButtonCloseLoginRewardPanel();

    // The day index the next claim pays (0 to 6).
    int32_t NextDayIndex() const;
    bool CalendarReady() const {
        return rewardDetailList.size() == static_cast<size_t>(kCalendarDays);
    }

  protected:
    void Start() override;
};
