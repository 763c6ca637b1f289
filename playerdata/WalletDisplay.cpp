/*
 * Keeps a set of labels in step with the inventory: enabling registers the display and draws it at
 * once, disabling removes it, and Refresh copies the counts into whichever labels exist.
 */
#include "playerdata/WalletDisplay.h"

#include <string>

#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"

void WalletDisplay::OnEnable() {
    if (!DataInventory::instance) return;
    DataInventory::instance->RegisterWalletDisplay(this);
    Refresh();
}

void WalletDisplay::OnDisable() {
    if (DataInventory::instance) DataInventory::instance->RemoveWalletDisplay(this);
}

void WalletDisplay::Refresh() {
    const DataInventory* wallet = DataInventory::instance;
    // Leaving here skips onRefresh as well.
    if (!wallet) return;
    if (engine::Text* label = gemText.Get()) label->text = std::to_string(wallet->ReadGemCount());
    if (engine::Text* label = keyText.Get()) label->text = std::to_string(wallet->ReadKeyCount());
    if (engine::Text* label = coinText.Get()) label->text = std::to_string(wallet->ReadCoinCount());
    if (onRefresh) onRefresh();
}
