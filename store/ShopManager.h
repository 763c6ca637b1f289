#pragma once
// The shop screen of a scene (the library's shop page, the gameplay scene's shop):
// one scrolling list with the gem products first and the key products after them,
// one IAPItems tile each, made from IAPManager's content table when the shop is
// created. It also shows the short toast while a purchase starts, and one line when a
// purchase did not go through (nothing was granted).
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/platform/PurchaseService.h"
#include "store/IAPManager.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class ShopManager : public engine::SceneSingleton<ShopManager> {
  public:
    static constexpr double kPurchaseToastSeconds = 2;
    static constexpr double kPurchaseNoticeSeconds = 3;

    // Editor fields.
    engine::GameObject* shopPanel = nullptr;
    engine::RectTransform* shopScrollContent = nullptr;    // the list's moving content
    engine::RectTransform* gemSectionTransform = nullptr;  // the two section headers
    engine::RectTransform* keySectionTransform = nullptr;
    engine::GameObject* purchaseDelayToast = nullptr;
    bool isShowingPurchaseDelayToast = false;
    // The line that says why a purchase did not go through.
    engine::GameObject* purchaseNotice = nullptr;
    engine::Text* purchaseNoticeText = nullptr;
    engine::ScrollRect* shopScroll = nullptr;  // stopped when the list jumps to a section
    // Where the tiles of each section go, and what makes one (a tile with its IAPItems).
    engine::GameObject* gemTileParent = nullptr;
    engine::GameObject* keyTileParent = nullptr;
    std::function<void(engine::GameObject& parent, const IAPManager::IAPContent& product)>
        productTileTemplate;

    // Shows or hides the shop; when showing, at the gem or the key section.
    void EnableShopPanel(bool _stat, bool _isGem);
    // Puts the gem section (the top of the list) or the key section's header at the top.
    void ButtonShopSectionNav(bool _isGem);
    // Shows the purchase-delay toast for 2 seconds; nothing while it is up.
    void ShowPurchaseToast();
    void ButtonGameplayCloseShop();
    // One line for the player on why the purchase did not go through.
    void ShowPurchaseFailed(engine::PurchaseFailureReason _reason);
    // The text-table key of that line.
    static std::string PurchaseFailedKey(engine::PurchaseFailureReason _reason);

  protected:
    void Awake() override;

  private:
    engine::Routine IEShowPurchaseToast();
    engine::Routine IEShowPurchaseNotice();
    void BuildProductTiles();

    engine::RoutineHandle noticeRoutine;
};
