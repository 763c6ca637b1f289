/*
 * Writes the gem and key counts into the bar once at start and opens the shop on request, handing
 * the refresh to the WalletDisplay while that reference resolves and otherwise filling the labels
 * from DataInventory.
 */
#include "story/GameplaySystemCanvasManager.h"

#include <string>

#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/WalletDisplay.h"
#include "store/ShopManager.h"

void GameplaySystemCanvasManager::Start() {
    RefreshPlayerInventoryDisplay();
}

void GameplaySystemCanvasManager::RefreshPlayerInventoryDisplay() {
    if (WalletDisplay* display = walletDisplay.Get()) {
        display->Refresh();
        return;
    }
    const DataInventory* wallet = DataInventory::instance;
    // With no inventory the labels keep their present text.
    if (!wallet) return;
    if (playerGemCountText) playerGemCountText->text = std::to_string(wallet->ReadGemCount());
    if (playerKeyCountText) playerKeyCountText->text = std::to_string(wallet->ReadKeyCount());
}

void GameplaySystemCanvasManager::ButtonShop() {
    if (ShopManager::instance) ShopManager::instance->EnableShopPanel(true, true);
}
