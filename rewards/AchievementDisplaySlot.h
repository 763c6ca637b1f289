#pragma once
// One achievement row: what to do, the progress as "count / target" and a bar, the
// reward, and a claim button that can be pressed when the achievement is due. Rows
// that can be claimed move to the top of the list as they are assigned. A book's row
// hides itself for good once its reward is paid; a counter's row shows the next tier.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

class AchievementDisplaySlot : public engine::Behaviour {
  public:
    enum class AchievementSlotType {
        Empty = 0,
        BookComplete = 1,
        PremiumOutfit = 2,
        PremiumChoice = 3,
        NormalChoice = 4,
    };

    // Editor fields.
    engine::Button* claimButton = nullptr;
    engine::Slider* progressSlider = nullptr;
    engine::Text* achievementContent = nullptr;   // the description
    engine::Text* achievementProgress = nullptr;  // "count / target"
    engine::Text* rewardAmount = nullptr;
    engine::Image* rewardIcon = nullptr;  // the first reward item's picture (may be null)

    AchievementSlotType currentSlotType = AchievementSlotType::Empty;
    int32_t bookID = -1;  // -1 for the counters

    void AssignSlotData(AchievementSlotType _slotType, int32_t _bookID);
    // The description in the current language.
    void RefreshLanguage(AchievementSlotType _slotType);
    void ButtonClaimAchievement();

  protected:
    void OnEnable() override;
};
