/*
 * Fills the touch-effect page at start with one entry for each active effect and later only
 * refreshes those entries. A purchase takes two steps: opening the confirmation records the
 * effect's ID, and confirming hands that ID to TouchEffectManager. The recorded ID is the page's
 * only purchase state, with -1 meaning that nothing is waiting.
 */
#include "profile/TouchEffectDisplayManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "playerdata/PlayerPrefManager.h"
#include "profile/ProfileText.h"
#include "profile/TouchEffectManager.h"
#include "profile/TouchEffectSlot.h"
#include "story/LanguageManager.h"

void TouchEffectDisplayManager::Start() {
    TouchEffectManager* effects = TouchEffectManager::instance;
    if (!effects) {
        engine::LogError(
            "TouchEffectDisplayManager: no TouchEffectManager; the page lists nothing");
        return;
    }
    if (!touchEffectSlotPrefab) {
        engine::LogError("TouchEffectDisplayManager: no entry template; the page lists nothing");
        return;
    }
    PlayerPrefManager* store = PlayerPrefManager::instance;
    // The loop counts IDs, not list positions: a catalogue of five records is asked for IDs 0 to
    // 4, so IDs must run from 0 without gaps to be listed.
    for (int32_t id = 0; id < effects->ReadTouchEffectListCount(); ++id) {
        if (!effects->ReadTouchEffectActive(id)) continue;
        engine::GameObject* object = GetWorld().Instantiate(
            touchEffectSlotPrefab, touchEffectSlotSpawnLoc, "Effect" + std::to_string(id));
        auto* slot = object->GetComponent<TouchEffectSlot>();
        if (!slot) continue;
        slot->AssignTouchEffectSlotData(id);
        touchEffectSlotList.emplace_back(slot);
        // Each owned entry moves to second place and pushes earlier ones down. In a list that
        // began empty, with 2 and 4 owned of 0 to 4, the order ends as 0, 4, 2, 1, 3.
        if (store && store->ReadTouchEffectUnlocked(id)) object->SetSiblingIndex(1);
    }
}

void TouchEffectDisplayManager::EnableTouchEffectPanel(bool _stat) {
    if (touchEffectDisplayPanel) touchEffectDisplayPanel->SetActive(_stat);
    if (_stat) return;
    EnableTouchEffectPurchaseConfirmationPanel(false, -1);
    if (TouchEffectManager::instance) TouchEffectManager::instance->ResetCurrentTouchEffect();
    RefreshPanel();
}

void TouchEffectDisplayManager::RefreshPanel() {
    for (const auto& slot : touchEffectSlotList)
        if (slot) slot->RefreshSlotData();
}

void TouchEffectDisplayManager::EnableTouchEffectPurchaseConfirmationPanel(bool _stat,
                                                                           int32_t _touchEffectID) {
    if (touchEffectConfirmPurchasePanel) touchEffectConfirmPurchasePanel->SetActive(_stat);
    // Recorded before the early return below, so a page without the content text can still buy.
    confirmPurchaseTouchEffecID = _touchEffectID;
    if (!_stat || !touchEffectConfirmPurchaseContentText) return;
    TouchEffectManager* effects = TouchEffectManager::instance;
    const std::string name =
        effects ? LanguageManager::ReadText(effects->ReadTouchEffectName(_touchEffectID)) : "";
    const int32_t cost = effects ? effects->ReadTouchEffectCost(_touchEffectID) : 0;
    touchEffectConfirmPurchaseContentText->text =
        profiletext::Fill(LanguageManager::ReadText("Settings_TouchEffect_PaymentContent"),
                          {name, std::to_string(cost)});
}

void TouchEffectDisplayManager::ButtonConfirmPurchase() {
    // Only an open confirmation buys: a second tap in the frame that closed it is ignored.
    if (confirmPurchaseTouchEffecID < 0) return;
    // Copied first, because closing the confirmation resets the member to -1.
    const int32_t id = confirmPurchaseTouchEffecID;
    EnableTouchEffectPurchaseConfirmationPanel(false, -1);
    if (TouchEffectManager::instance) TouchEffectManager::instance->PurchaseTouchEffect(id);
    // The gems spent may put other effects out of reach, so every entry is refreshed, not just the
    // bought one.
    RefreshPanel();
}
