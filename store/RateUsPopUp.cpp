/*
 * Asks for a star rating, pays a gem reward the first time and opens the store page. The popup
 * opens with its button locked, moving the slider unlocks it, and the tap pays and records the
 * reward. The record in the player's data also keeps the popup from opening again.
 */
#include "store/RateUsPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/ParticlePlayer.h"
#include "playerdata/PlayerPrefManager.h"
#include "store/GiftManager.h"
#include "story/LanguageManager.h"

namespace {

constexpr int32_t kRateGems = 20;
// Passed to the effect only; the balance grows by kRateGems, so the two can be changed separately.
constexpr int32_t kRateEffect = 20;

}  // namespace

void RateUsPopUp::Awake() {
    if (rateUsPopup) rateUsPopup->SetActive(false);
}

void RateUsPopUp::EnableRateUsPopup(bool _stat) {
    if (!rateUsPopup) return;
    if (!_stat) {
        rateUsPopup->SetActive(false);
        return;
    }
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    // Blocks opening only; closing is handled above and works whatever the record says.
    if (prefs && prefs->ReadGiftRateUsDone()) return;
    // Set without notifying, because a change event could reach SliderChangeRating and unlock the
    // button before the player has chosen.
    if (rateSlider) rateSlider->SetValueWithoutNotify(rateSlider->minValue);
    if (rateBtnText) rateBtnText->text = LanguageManager::ReadText("RateUs_ChooseStars");
    // Rating without a star would be a tap by mistake.
    if (rateBtn) rateBtn->interactable = false;
    rateUsPopup->SetActive(true);
}

void RateUsPopUp::ButtonRateUs() {
    EnableRateUsPopup(false);
    PlayerPrefManager* prefs = PlayerPrefManager::instance;
    if (!prefs) return;
    // Must be read before GiftRateUsDone below sets it, or the gems would never be paid. Once it
    // is set, a further call pays nothing but still opens the store page.
    if (!prefs->ReadGiftRateUsDone()) {
        if (DataInventory::instance) DataInventory::instance->AddGem(kRateGems);
        if (ParticlePlayer::instance) ParticlePlayer::instance->PlayGemEffect(kRateEffect);
    }
    prefs->GiftRateUsDone();
    if (engine::DeviceServices* device = GetWorld().services.device)
        device->OpenURL(GiftManager::StorePageUrl());
    else
        engine::LogWarning("RateUsPopUp: no device services to open the store page");
}

void RateUsPopUp::ButtonClosePopup() {
    EnableRateUsPopup(false);
}

// Any movement counts as a choice; the value itself is not read or stored.
void RateUsPopUp::SliderChangeRating(float) {
    if (rateBtnText) rateBtnText->text = LanguageManager::ReadText("RateUs_Rate");
    if (rateBtn) rateBtn->interactable = true;
}
