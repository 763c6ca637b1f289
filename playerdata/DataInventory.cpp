/*
 * Changes and reads the three currency counts straight in PlayerPrefManager, with no copy kept
 * here. The public adders share Add, which reads the count, checks the sum, stores it and then has
 * UpdateInventory refresh the displays. Displays are held by weak references, so a destroyed one
 * is passed over in a refresh and dropped from the list when a display next registers or leaves.
 */
#include "playerdata/DataInventory.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "playerdata/CountMath.h"
#include "playerdata/PlayerPrefManager.h"
#include "playerdata/WalletDisplay.h"

namespace {

// Asked for on each call and not kept, so a store that appears after the wallet is still found.
// Callers have to deal with null: the reads give 0 and Add refuses.
PlayerPrefManager* Store() {
    return engine::Required<PlayerPrefManager>(
        "DataInventory: no PlayerPrefManager, the wallet is empty");
}

}  // namespace

void DataInventory::Awake() {
    // Displays enabled before the wallet existed (earlier in the same scene) join now.
    for (engine::GameObject* root : {&GetWorld().SceneRoot(), &GetWorld().PersistentRoot()}) {
        for (WalletDisplay* display : root->GetComponentsInChildren<WalletDisplay>()) {
            // A display that is not enabled is left out, since it registers itself once it is
            // enabled.
            if (!display->IsActiveAndEnabled()) continue;
            RegisterWalletDisplay(display);
            // Without a store the display is registered all the same, so a later UpdateInventory
            // reaches it.
            if (PlayerPrefManager::instance) display->Refresh();
        }
    }
}

int32_t DataInventory::ReadGemCount() const {
    PlayerPrefManager* store = Store();
    return store ? store->ReadPlayerGem() : 0;
}

int32_t DataInventory::ReadKeyCount() const {
    PlayerPrefManager* store = Store();
    return store ? store->ReadPlayerKey() : 0;
}

int32_t DataInventory::ReadCoinCount() const {
    PlayerPrefManager* store = Store();
    return store ? store->ReadPlayerCoin() : 0;
}

bool DataInventory::AddGem(int32_t _count) {
    return Add(Currency::Gem, _count);
}

bool DataInventory::AddKey(int32_t _count) {
    return Add(Currency::Key, _count);
}

bool DataInventory::AddCoin(int32_t _count) {
    return Add(Currency::Coin, _count);
}

bool DataInventory::CanPayGems(int32_t _price) {
    // Tested before `instance`, so a free price passes even with no wallet, while a positive price
    // is then refused.
    if (_price <= 0) return true;
    return instance && instance->ReadGemCount() >= _price;
}

bool DataInventory::Add(Currency currency, int32_t count) {
    PlayerPrefManager* store = Store();
    if (!store) return false;
    int32_t current = currency == Currency::Gem   ? store->ReadPlayerGem()
                      : currency == Currency::Key ? store->ReadPlayerKey()
                                                  : store->ReadPlayerCoin();
    // In 64 bits: a count near the 32-bit limit must not wrap to a negative balance.
    int64_t next = static_cast<int64_t>(current) + count;
    // Only the sum decides: with 5 gems, -5 stores 0 and is accepted, while -6 gives -1 and is
    // refused.
    bool accepted = next >= 0;
    if (accepted) {
        // Being held at the limit still counts as accepted: 2147483600 plus 100 stores 2147483647,
        // logs the warning and returns true.
        if (next > kCountMax) {
            const char* name = currency == Currency::Gem   ? "gem"
                               : currency == Currency::Key ? "key"
                                                           : "coin";
            engine::LogWarning("DataInventory: {} count held at {}", name, kCountMax);
        }
        int32_t stored = ClampCount(next);
        switch (currency) {
            case Currency::Gem:
                store->SetPlayerGem(stored);
                break;
            case Currency::Key:
                store->SetPlayerKey(stored);
                break;
            case Currency::Coin:
                store->SetPlayerCoin(stored);
                break;
        }
    }
    // A refusal comes through here as well; only a missing store returns earlier, without a
    // refresh.
    UpdateInventory();
    return accepted;
}

void DataInventory::UpdateInventory() {
    // A display may leave (or a new one join) while the others refresh.
    std::vector<engine::WeakRef<WalletDisplay>> displays = walletDisplays;
    // Each reference is resolved just before its refresh, so a display destroyed by an earlier one
    // is skipped. One that joins meanwhile is not in the copy and waits for the next update.
    for (const auto& ref : displays)
        if (WalletDisplay* display = ref.Get()) display->Refresh();
}

void DataInventory::RegisterWalletDisplay(WalletDisplay* _display) {
    if (!_display) return;
    std::erase_if(walletDisplays, [](const auto& ref) { return !ref; });
    // A display can arrive both from the search in Awake and from its own enabling. The second
    // call changes nothing, so it is refreshed once per update and keeps its place in the order.
    for (const auto& ref : walletDisplays)
        if (ref.Get() == _display) return;
    walletDisplays.emplace_back(_display);
}

void DataInventory::RemoveWalletDisplay(WalletDisplay* _display) {
    std::erase_if(walletDisplays, [&](const auto& ref) { return !ref || ref.Get() == _display; });
}
