#pragma once
// The touch-effect page: every effect the catalogue offers, with preview, buy and apply
// buttons, and the purchase confirmation. Owned effects come first (after the first
// entry), the latest ID first; the rest follow in ID order. Closing the page ends any
// preview: the equipped effect follows the finger again.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"

namespace engine {
class Text;
}  // namespace engine
class TouchEffectSlot;

class TouchEffectDisplayManager : public engine::SceneSingleton<TouchEffectDisplayManager> {
  public:
    // Editor fields.
    engine::GameObject* touchEffectDisplayPanel = nullptr;
    engine::Template touchEffectSlotPrefab;
    engine::GameObject* touchEffectSlotSpawnLoc = nullptr;
    engine::GameObject* touchEffectConfirmPurchasePanel = nullptr;
    engine::Text* touchEffectConfirmPurchaseContentText = nullptr;

    std::vector<engine::WeakRef<TouchEffectSlot>> touchEffectSlotList;
    int32_t confirmPurchaseTouchEffecID = -1;

    void EnableTouchEffectPanel(bool _stat);
    void ButtonEnableTouchEffectPanel() { EnableTouchEffectPanel(true); }
    void ButtonCloseTouchEffectPanel() { EnableTouchEffectPanel(false); }
    void RefreshPanel();
    // Shows the confirmation for an effect ("Unlock {0} for {1} rubies?"), or hides it
    // (the ID is then -1).
    void EnableTouchEffectPurchaseConfirmationPanel(bool _stat, int32_t _touchEffectID);
    void ButtonConfirmPurchase();
    void ButtonCancelPurchase() { EnableTouchEffectPurchaseConfirmationPanel(false, -1); }

  protected:
    void Start() override;
};
