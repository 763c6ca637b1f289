#pragma once
// One offer of the coin exchange: a bundle of items for a price in coins (lilacs), with
// an optional number of purchases per cycle that starts again every day or every seven
// days. Weekly cycles stay aligned to the day of their first start, however many weeks
// pass unseen. The cycle is examined when the offer starts (once per library visit):
// a boundary passed while the library stays open counts at the next visit.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Sprite.h"
#include "playerdata/DefinitionManager.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// An offer as authored.
struct CoinExchangeOffer {
    int32_t itemID = 0;
    int32_t cost = 0;
    std::vector<DefinitionManager::Item> itemList;
    std::string itemSprite;  // picture path in the content folder
    std::string itemDesc;    // text key of the bundle's description
    int32_t itemPurchaseLimit = 0;
    bool dailyReset = false;
    bool weeklyReset = false;
};

class CoinExchangeSlot : public engine::Behaviour {
  public:
    // The offer whose confirmation is open.
    static inline engine::WeakRef<CoinExchangeSlot> pendingCoinExchangeSlot;

    // Editor fields.
    int32_t itemID = 0;
    int32_t cost = 0;
    std::vector<DefinitionManager::Item> itemList;
    engine::Sprite itemSprite;
    std::string itemDesc;  // text key
    int32_t itemPurchaseLimit = 0;
    bool dailyReset = false;
    bool weeklyReset = false;
    engine::Button* exchangeButton = nullptr;
    engine::Image* exchangeButton2 =
        nullptr;  // the button's picture, grey when it cannot be pressed
    engine::Text* resetTitle = nullptr;
    engine::Text* purchaseLimitTitle = nullptr;

    std::string displayTitleDate;  // the weekly cycle's first day, "MMM dd" in English
    bool initialized = false;

    // Copies an authored offer into the editor fields.
    void AssignOffer(const CoinExchangeOffer& _offer);
    bool IsLimited() const { return dailyReset || weeklyReset; }
    int32_t ReadPurchaseLeft() const;
    void RefreshItemData();
    // Opens the confirmation when the player has the coins.
    void ButtonExchangeItem();
    // After a payout: one purchase fewer left (limited offers), every offer refreshed.
    void ConfirmPurchase();

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    void StartDailyCycle();
    void StartWeeklyCycle();
};
