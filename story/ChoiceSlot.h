#pragma once
// One option button of the choice panel: its look per kind (normal, premium for
// gems, affection with a required score), its fade in and out, and its press.
// A slot starts transparent, non-interactive and not touchable; it takes presses
// only once its fade-in has finished.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/ui/Sprite.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

class ChoiceSlot : public engine::Behaviour {
  public:
    enum class ChoiceType { Normal = 0, Premium = 1, Affection = 2 };

    // Seconds of one fade in or out.
    static inline float fadeDuration = 0.5f;

    ChoiceType choiceType = ChoiceType::Normal;

    // Editor fields.
    engine::CanvasGroup* choiceSlotCanvasGroup = nullptr;
    engine::Text* choiceContentText = nullptr;
    engine::Text* choiceCostText = nullptr;
    engine::GameObject* choiceCostObj = nullptr;
    engine::ParticleSystem* premiumFloatPS = nullptr;
    engine::ParticleSystem* surroundingStarPS = nullptr;
    engine::ParticleSystem* surroundingHeartPS = nullptr;
    engine::Image* premiumFrame = nullptr;
    engine::Sprite premiumFrameYellow;
    engine::Sprite premiumFramePink;
    engine::Image* choiceBG = nullptr;
    engine::Sprite affectionBG;
    engine::Sprite premiumBG;
    engine::Sprite normalBG;
    engine::GameObject* notEnoughItemObj = nullptr;
    engine::Text* notEnoughItemContent = nullptr;
    engine::GameObject* affectionOverlayObj = nullptr;
    engine::GameObject* affectionHeartObj = nullptr;
    engine::Image* affectionItemObj = nullptr;
    engine::Text* affectionHeartName = nullptr;

    bool isFadingAnimation = false;
    int32_t choiceSlotIndex = 0;
    bool isPremiumChoice = false;
    bool choiceActive = false;

    // Fills the slot with a normal (`_isPremiumChoice` false) or gem option and fades
    // it in. A cost of 0 hides the price badge (a bought premium option keeps its look).
    void AssignChoiceContent_GemChoice(std::string_view _content, int32_t _choiceCost,
                                       bool _isPremiumChoice);
    // Fills the slot with an option that needs `_requireItemAmount` of the affection
    // `_itemName` and fades it in; the requirement line shows while the player has less.
    void AssignChoiceContent_AffectionChoice(std::string_view _content, std::string_view _itemName,
                                             int32_t _currentItemAmount,
                                             int32_t _requireItemAmount);
    // Fades the slot in, or (when it holds an option) out.
    void EnableChoiceSlot(bool _stat);
    // Interactivity and touch blocking together.
    void EnableChoiceSlotInteractive(bool _stat);
    // Starts the effects of the slot's kind, or stops all of them.
    void EnableChoiceParticleSystem(bool _stat);
    void AssignChoiceSlotIndex(int32_t _val) { choiceSlotIndex = _val; }
    // Button handler.
    void ButtonChoice();

  protected:
    void Awake() override;

  private:
    engine::Routine IEFadeIn();
    engine::Routine IEFadeOut();
    void SetAlpha(float alpha);
    void SetTextColor(bool premiumLook);
    void ShowAffectionParts(bool requirement, bool overlay);

    engine::RoutineHandle fade;
};
