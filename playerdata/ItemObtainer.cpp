/*
 * Routes a granted item by its type to the manager that keeps it: currencies to the wallet,
 * unlocks to the save store, membership days to the membership. The list overload feeds its items
 * one by one through the single-item overload. Managers are looked up at the moment of each grant,
 * and a missing one drops that grant without stopping the items after it.
 */
#include "playerdata/ItemObtainer.h"

#include "engine/core/Log.h"
#include "playerdata/CountMath.h"
#include "playerdata/DataInventory.h"
#include "playerdata/MembershipManager.h"
#include "playerdata/ParticlePlayer.h"
#include "playerdata/PlayerPrefManager.h"

namespace {

using DefinitionManager::Item;
using DefinitionManager::ItemType;

// The wallet's add for a currency, and the effect that goes with it.
void GrantCurrency(const Item& item) {
    DataInventory* wallet = DataInventory::instance;
    if (!wallet) {
        engine::LogError("ItemObtainer: no DataInventory, {} of item type {} not granted",
                         item.itemCount, static_cast<int32_t>(item.itemType));
        return;
    }
    // Optional, unlike the wallet: without a ParticlePlayer the currency is still added. The count
    // is passed on unchecked, and CelebrationBurst turns 0 or a negative count into one particle.
    ParticlePlayer* effects = ParticlePlayer::instance;
    switch (item.itemType) {
        case ItemType::Gem:
            wallet->AddGem(item.itemCount);
            if (effects) effects->PlayGemEffect(item.itemCount);
            break;
        case ItemType::Key:
            wallet->AddKey(item.itemCount);
            if (effects) effects->PlayKeyEffect(item.itemCount);
            break;
        case ItemType::Coin:
            wallet->AddCoin(item.itemCount);
            if (effects) effects->PlayCoinEffect(item.itemCount);
            break;
        default:
            break;
    }
}

// Can give null, so callers test the pointer before they unlock.
PlayerPrefManager* Store() {
    return engine::Required<PlayerPrefManager>(
        "ItemObtainer: no PlayerPrefManager, the unlock is not granted");
}

}  // namespace

void ItemObtainer::AddItemToPlayerInventory(const Item& _item) {
    // No default label, so compiler switch warnings can point out a new ItemType that has no case
    // yet.
    switch (_item.itemType) {
        case ItemType::Gem:
        case ItemType::Key:
        case ItemType::Coin:
            GrantCurrency(_item);
            return;
        case ItemType::TouchEffect:
            if (PlayerPrefManager* store = Store()) store->UnlockTouchEffect(_item.itemID);
            return;
        case ItemType::ProfileFrame:
        case ItemType::ProfileAvatar:
        case ItemType::ProfileBanner:
            if (PlayerPrefManager* store = Store()) store->UnlockProfileShopItem(_item.itemName);
            return;
        case ItemType::Membership:
            if (!MembershipManager::instance) {
                engine::LogError(
                    "ItemObtainer: no MembershipManager, {} membership days not granted",
                    _item.itemCount);
                return;
            }
            MembershipManager::instance->AddMembershipCharge(_item.itemCount);
            if (ParticlePlayer::instance) ParticlePlayer::instance->PlayVIPEffect(_item.itemCount);
            return;
    }
    // Any other value (bad data): no grant, no message.
}

void ItemObtainer::AddItemToPlayerInventory(const std::vector<Item>& _items) {
    for (const Item& item : _items) AddItemToPlayerInventory(item);
}

int32_t ItemObtainer::ItemListContainsItemCount(const std::vector<Item>& _items,
                                                ItemType _itemType) {
    // Summed in 64 bits so that the clamp sees the true total: two items of 2,000,000,000 make
    // 4,000,000,000, returned as 2,147,483,647.
    int64_t total = 0;
    for (const Item& item : _items)
        if (item.itemType == _itemType) total += item.itemCount;
    return ClampCount(total);
}
