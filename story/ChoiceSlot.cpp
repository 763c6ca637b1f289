/*
 * Dresses one option button as a normal, premium or affection choice and runs its fades and
 * presses. Both Assign methods set texts, images and choiceType first and then call
 * EnableChoiceSlot, whose fade-in starts the matching effects and finally opens the button to
 * presses. ButtonChoice hands the press to ChoiceManager, which later fades the slots out.
 * choiceActive marks a slot that holds an option, and isFadingAnimation is what ChoiceManager
 * polls before it accepts a pick.
 */
#include "story/ChoiceSlot.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "story/AffectionManager.h"
#include "story/ChoiceManager.h"
#include "story/LanguageManager.h"

namespace {

// This helper and the two below skip null pointers, so an editor field left unset drops that part
// of the look and nothing else.
void Show(engine::GameObject* object, bool stat) {
    if (object) object->SetActive(stat);
}

void SetText(engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

void PlayEffect(engine::ParticleSystem* effect, bool stat) {
    if (!effect) return;
    if (stat)
        effect->Play();
    else
        effect->Stop();
}

}  // namespace

void ChoiceSlot::Awake() {
    SetAlpha(0);
    EnableChoiceSlotInteractive(false);
}

void ChoiceSlot::AssignChoiceContent_GemChoice(std::string_view _content, int32_t _choiceCost,
                                               bool _isPremiumChoice) {
    // Has to be set before any fade-out: IEFadeOut leaves a slot without this mark as it is, and
    // the option would stay on screen.
    choiceActive = true;
    SetText(choiceContentText, std::string(_content));
    SetText(choiceCostText, std::to_string(_choiceCost));
    Show(choiceCostObj, _choiceCost > 0);
    // The slot is reused from group to group, so whatever an earlier affection option showed is
    // cleared here.
    ShowAffectionParts(false, false);
    SetText(notEnoughItemContent, "");
    SetText(affectionHeartName, "");

    isPremiumChoice = _isPremiumChoice;
    if (choiceBG) choiceBG->sprite = _isPremiumChoice ? premiumBG : normalBG;
    if (premiumFrame) {
        premiumFrame->Object().SetActive(_isPremiumChoice);
        premiumFrame->sprite = premiumFrameYellow;
    }
    // Must be set before the fade starts, since the end of the fade-in chooses its effects by this
    // value.
    choiceType = _isPremiumChoice ? ChoiceType::Premium : ChoiceType::Normal;
    SetTextColor(_isPremiumChoice);
    EnableChoiceSlot(true);
}

void ChoiceSlot::AssignChoiceContent_AffectionChoice(std::string_view _content,
                                                     std::string_view _itemName,
                                                     int32_t _currentItemAmount,
                                                     int32_t _requireItemAmount) {
    choiceActive = true;
    SetText(choiceContentText, std::string(_content));
    SetText(choiceCostText, "");
    Show(choiceCostObj, false);

    auto* affection = AffectionManager::instance;
    // A name known as an affection item shows its icon; any other name shows the heart.
    const bool item = affection && affection->IsAffectionItem(_itemName);
    Show(affectionHeartObj, !item);
    if (affectionItemObj) {
        affectionItemObj->Object().SetActive(item);
        // When no icon is found, the image keeps the sprite it had.
        if (const engine::Sprite* icon =
                item ? affection->ReadAffectionItemIcon(_itemName) : nullptr)
            affectionItemObj->sprite = *icon;
    }

    // Reaching the requirement exactly is enough: 5 of 5 is open, 3 of 5 is locked and shows the
    // name followed by a red 3, a slash and 5.
    const bool locked = _currentItemAmount < _requireItemAmount;
    std::string requirement = std::string(_itemName) + "   <color=#FF4C4C>" +
                              std::to_string(_currentItemAmount) + "</color> / " +
                              std::to_string(_requireItemAmount);
    if (!item && LanguageManager::instance)
        requirement += " " + LanguageManager::instance->ReadContent("Gameplay_Choice_Affection");
    SetText(notEnoughItemContent, std::move(requirement));
    ShowAffectionParts(locked, true);
    SetText(affectionHeartName, std::string(_itemName));

    // Affection options cost no gems but count as premium here, so ButtonChoice asks for the
    // premium sound.
    isPremiumChoice = true;
    if (choiceBG) choiceBG->sprite = affectionBG;
    if (premiumFrame) {
        premiumFrame->Object().SetActive(true);
        premiumFrame->sprite = premiumFramePink;
    }
    choiceType = ChoiceType::Affection;
    SetTextColor(true);
    EnableChoiceSlot(true);
}

void ChoiceSlot::ShowAffectionParts(bool requirement, bool overlay) {
    Show(notEnoughItemObj, requirement);
    Show(affectionOverlayObj, overlay);
}

void ChoiceSlot::SetTextColor(bool premiumLook) {
    const engine::Color color = premiumLook ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    if (choiceContentText) choiceContentText->color = color;
    if (choiceCostText) choiceCostText->color = color;
}

// ---------------------------------------------------------------- fades

void ChoiceSlot::EnableChoiceSlot(bool _stat) {
    // Ends a fade still under way, so that two routines never write the alpha in turn. The new
    // routine sets isFadingAnimation itself and clears it at its end.
    StopRoutine(fade);
    fade = StartRoutine(_stat ? IEFadeIn() : IEFadeOut());
}

engine::Routine ChoiceSlot::IEFadeIn() {
    isFadingAnimation = true;
    const double start = GetWorld().clock.time;
    // Progress comes from the clock, not from counted frames: with a duration of 0.5, the alpha is
    // 0.25 after 0.125 seconds. The loop ends without writing the final value, hence the
    // SetAlpha(1) after it.
    for (double elapsed = 0; elapsed < fadeDuration; elapsed = GetWorld().clock.time - start) {
        SetAlpha(static_cast<float>(elapsed / fadeDuration));
        // The alpha follows the clock: only the wake-up that ends the fade does more.
        co_await engine::NextFrame().SkippableUntil(start + fadeDuration);
    }
    SetAlpha(1);
    EnableChoiceParticleSystem(true);
    EnableChoiceSlotInteractive(true);
    // Cleared last, so ChoiceManager sees the slot as ready only once it can be pressed.
    isFadingAnimation = false;
}

engine::Routine ChoiceSlot::IEFadeOut() {
    isFadingAnimation = true;
    // An empty slot has nothing to fade and reports ready again after one frame, with its alpha
    // untouched.
    if (!choiceActive) {
        co_await engine::NextFrame();
        isFadingAnimation = false;
        co_return;
    }
    // Presses are shut off before the first fade step, so a vanishing button cannot be chosen.
    EnableChoiceSlotInteractive(false);
    EnableChoiceParticleSystem(false);
    const double start = GetWorld().clock.time;
    for (double elapsed = 0; elapsed < fadeDuration; elapsed = GetWorld().clock.time - start) {
        SetAlpha(1 - static_cast<float>(elapsed / fadeDuration));
        co_await engine::NextFrame().SkippableUntil(start + fadeDuration);
    }
    SetAlpha(0);
    // From here on another fade-out takes the short path above, until an Assign method fills the
    // slot again.
    choiceActive = false;
    isFadingAnimation = false;
}

void ChoiceSlot::SetAlpha(float alpha) {
    if (choiceSlotCanvasGroup) choiceSlotCanvasGroup->alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void ChoiceSlot::EnableChoiceSlotInteractive(bool _stat) {
    if (!choiceSlotCanvasGroup) return;
    choiceSlotCanvasGroup->interactable = _stat;
    choiceSlotCanvasGroup->blocksRaycasts = _stat;
}

void ChoiceSlot::EnableChoiceParticleSystem(bool _stat) {
    // Stops all three effects whatever choiceType says, so none depends on the kind still being
    // the one that started it.
    if (!_stat) {
        PlayEffect(premiumFloatPS, false);
        PlayEffect(surroundingStarPS, false);
        PlayEffect(surroundingHeartPS, false);
        return;
    }
    if (choiceType == ChoiceType::Normal) return;
    PlayEffect(premiumFloatPS, true);
    PlayEffect(choiceType == ChoiceType::Premium ? surroundingStarPS : surroundingHeartPS, true);
}

// Checks interactable itself, so a call that arrives during a fade is ignored; price and
// requirement are left to ChoiceSelected.
void ChoiceSlot::ButtonChoice() {
    if (!choiceSlotCanvasGroup || !choiceSlotCanvasGroup->interactable) return;
    if (ChoiceManager::instance)
        ChoiceManager::instance->ChoiceSelected(choiceSlotIndex, isPremiumChoice);
}
