#pragma once
// The item vocabulary: every gift, reward and product is a list of Items.
#include <cstdint>
#include <string>

namespace DefinitionManager {

enum class ItemType : int32_t {
    Gem = 0,
    Key = 1,
    Coin = 2,
    TouchEffect = 3,
    ProfileFrame = 4,
    ProfileAvatar = 5,
    ProfileBanner = 6,
    Membership = 7,
};

// One grant; only the members its type uses matter.
struct Item {
    ItemType itemType = ItemType::Gem;
    int32_t itemCount = 0;  // amount, or days of membership
    int32_t itemID = 0;     // touch-effect number
    std::string itemName;   // profile shop item name ("avatar1", "frame1", ...)

    bool operator==(const Item&) const = default;
};

}  // namespace DefinitionManager
