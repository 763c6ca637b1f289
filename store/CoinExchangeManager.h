#pragma once
// The coin exchange, the second tab of the mission page: the player's coins (lilacs),
// the offers, and the confirmation that pays out a bundle. A payout spends the coins,
// grants the bundle and counts the purchase in one frame, once per confirmation.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Sprite.h"
#include "playerdata/DefinitionManager.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class CoinExchangeSlot;

class CoinExchangeManager : public engine::SceneSingleton<CoinExchangeManager> {
  public:
    // Editor fields.
    engine::GameObject* coinExchangePanel = nullptr;
    engine::Text* coinDisplayText = nullptr;
    engine::GameObject* coinExchangeConfirmationPanel = nullptr;
    engine::Image* confirmationImage = nullptr;
    engine::Text* confirmationText = nullptr;

    int32_t pendingItemCost = 1000;
    std::vector<DefinitionManager::Item> pendingItemList;
    std::vector<engine::WeakRef<CoinExchangeSlot>> coinExchangeSlots;

    void RegisterCoinExchangeSlot(CoinExchangeSlot* _coinExchangeSlot);
    // Shows or hides the tab; the confirmation is hidden either way.
    void EnableCoinExchangePanel(bool _stat);
    void RefreshCoinDisplay();
    void RefreshAllItemData();
    void EnableConfirmationPanel(bool _stat, const engine::Sprite& _itemSprite,
                                 const std::string& _itemDesc, int32_t _itemCost,
                                 const std::vector<DefinitionManager::Item>& _itemList);
    void ButtonCancelExchange();
    void ButtonConfirmExchange();
    // Pays the open offer's bundle when the coins (and, for a limited offer, a purchase
    // left) allow; otherwise nothing.
    void GiveItemToPlayer();
};
