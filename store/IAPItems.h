#pragma once
// One product tile of the shop: the price from the store, a badge with the last day
// of a time-limited offer ("To 14/2"; the tile goes once that day has begun), a badge
// with the purchases left of a purchase-limited one ("0/1"; used up, the tile turns
// grey, moves to the end of its section and its button no longer reacts), and the buy
// button. Registered with IAPManager while enabled, so it follows every grant.
//
// A refresh never hides a badge, shows a hidden tile again or wakes a disabled button:
// the tile of a scene only ever closes.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "store/IAPManager.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class IAPItems : public engine::Behaviour {
  public:
    // Editor fields (set by the shop's tile builder).
    std::string productID;
    engine::Button* iapButton = nullptr;
    engine::GameObject* iapTransform = nullptr;  // the tile's root
    engine::Text* timeLimitText = nullptr;
    engine::GameObject* timeLimitObj = nullptr;
    engine::Text* purchaseLimitText = nullptr;
    engine::GameObject* purchaseLimitObj = nullptr;
    engine::Text* priceText = nullptr;

    // Copied from IAPManager when the tile starts.
    IAPManager::IAPContent iapContent;
    // Every purchase-limit tag of a limited tile that has started (for the debug
    // console's reset).
    inline static std::vector<std::string> debugRecordList;

    void Initialize();
    void RefreshIapItemDisplay();
    void DisableIapItem();
    // The buy button: the purchase-delay toast, then the purchase.
    void ButtonShowPurchaseDelayTips();
    // Sets the count of every tag in debugRecordList back to 0.
    static void DebugClearPurchaseRecord();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};
