#include "story/GameplaySystemCanvasManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/WalletDisplay.h"

void GameplaySystemCanvasManager::Start() {
    RefreshPlayerInventoryDisplay();
}

void GameplaySystemCanvasManager::RefreshPlayerInventoryDisplay() {
    if (WalletDisplay* display = walletDisplay.Get()) {
        display->Refresh();
        return;
    }
    const DataInventory* wallet = DataInventory::instance;
    if (!wallet) return;
    if (playerGemCountText) playerGemCountText->text = std::to_string(wallet->ReadGemCount());
    if (playerKeyCountText) playerKeyCountText->text = std::to_string(wallet->ReadKeyCount());
}

void GameplaySystemCanvasManager::ButtonShop() {
    // The shop screen joins the gameplay scene later; until then the button only says so.
    engine::LogInfo("GameplaySystemCanvasManager: the shop is not available yet");
}
