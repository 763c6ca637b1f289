#pragma once
// Turns authored items (rewards, gifts, products) into wallet changes, unlocks and
// membership days, and plays the celebration of each grant.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "playerdata/DefinitionManager.h"

class ItemObtainer : public engine::PersistentSingleton<ItemObtainer> {
  public:
    static constexpr std::string_view duplicateMessage = "[ItemObtainer] already exsist, destory";

    // Grants one item: currencies through DataInventory (with their effect), touch
    // effects and profile items through the save store, membership days through
    // MembershipManager (with the member effect). Unknown types grant nothing.
    void AddItemToPlayerInventory(const DefinitionManager::Item& _item);
    // Grants every item in list order; nothing is merged, so two gem items add twice
    // and play the gem effect twice.
    void AddItemToPlayerInventory(const std::vector<DefinitionManager::Item>& _items);
    // The sum of itemCount over the items of that type (0 when none), held at the
    // 32-bit limits.
    static int32_t ItemListContainsItemCount(const std::vector<DefinitionManager::Item>& _items,
                                             DefinitionManager::ItemType _itemType);
};
