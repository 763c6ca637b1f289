/*
 * Shows one effect of the touch-effect page and passes its button taps on. An effect that is not
 * owned shows its price with the purchase and preview buttons; an owned one shows the apply button
 * instead. The entry changes no ownership or gems itself: it keeps only the effect's ID and reads
 * the rest from the managers when its data is assigned.
 */
#include "profile/TouchEffectSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/PlayerPrefManager.h"
#include "profile/TouchEffectDisplayManager.h"
#include "profile/TouchEffectManager.h"
#include "story/LanguageManager.h"

void TouchEffectSlot::AssignTouchEffectSlotData(int32_t _touchEffectID) {
    touchEffectID = _touchEffectID;
    TouchEffectManager* effects = TouchEffectManager::instance;
    if (!effects) return;
    PlayerPrefManager* store = PlayerPrefManager::instance;
    const bool owned = store && store->ReadTouchEffectUnlocked(_touchEffectID);
    const int32_t cost = effects->ReadTouchEffectCost(_touchEffectID);
    // Compares with the stored effect, not the one under the finger, so a preview does not change
    // the button or its label.
    const bool current = effects->ReadCurrentTouchEffect() == _touchEffectID;
    if (purchaseButton) {
        purchaseButton->Object().SetActive(!owned);
        // An effect the player cannot afford keeps its purchase button visible but not tappable.
        purchaseButton->interactable = !owned && DataInventory::CanPayGems(cost);
    }
    if (previewButton) previewButton->Object().SetActive(!owned);
    if (applyButton) {
        applyButton->Object().SetActive(owned);
        applyButton->interactable = owned && !current;
    }
    if (applyButtonText)
        applyButtonText->text =
            LanguageManager::ReadText(current ? "TouchEffect_InUse" : "TouchEffect_Apply");
    if (touchEffectName)
        touchEffectName->text =
            LanguageManager::ReadText(effects->ReadTouchEffectName(_touchEffectID));
    if (touchEffectCost) touchEffectCost->text = std::to_string(cost);
    if (costObj) costObj->SetActive(!owned);
    if (touchEffectIcon)
        for (const auto& effect : effects->touchEffectList)
            if (effect.touchEffectID == _touchEffectID) {
                engine::Sprite sprite;
                sprite.path = effect.texture;
                touchEffectIcon->sprite = sprite;
                touchEffectIcon->color = effect.tint;
            }
}

// Works for effects not owned and stores nothing; closing the page brings the equipped effect
// back.
void TouchEffectSlot::ButtonPreview() {
    if (TouchEffectManager::instance)
        TouchEffectManager::instance->EnableTouchEffect(touchEffectID);
}

// Only opens the confirmation; gems are spent when that is confirmed.
void TouchEffectSlot::ButtonPurchase() {
    if (TouchEffectDisplayManager::instance)
        TouchEffectDisplayManager::instance->EnableTouchEffectPurchaseConfirmationPanel(
            true, touchEffectID);
}

void TouchEffectSlot::ButtonApply() {
    if (TouchEffectManager::instance)
        TouchEffectManager::instance->ApplyCurrentTouchEffect(touchEffectID);
    // Every entry is refreshed because the one equipped before must lose its in-use label and
    // become tappable again.
    if (TouchEffectDisplayManager::instance) TouchEffectDisplayManager::instance->RefreshPanel();
}
