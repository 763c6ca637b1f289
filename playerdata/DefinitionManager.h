#pragma once
// The item vocabulary: every gift, reward and product is a list of Items.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

// The kinds by the names authored data writes them with ("Gem", ..., "Membership").
inline constexpr std::array<std::pair<std::string_view, ItemType>, 8> kItemTypeNames = {{
    {"Gem", ItemType::Gem},
    {"Key", ItemType::Key},
    {"Coin", ItemType::Coin},
    {"TouchEffect", ItemType::TouchEffect},
    {"ProfileFrame", ItemType::ProfileFrame},
    {"ProfileAvatar", ItemType::ProfileAvatar},
    {"ProfileBanner", ItemType::ProfileBanner},
    {"Membership", ItemType::Membership},
}};

// Nullopt for a name that is none of them.
inline std::optional<ItemType> ItemTypeFromName(std::string_view name) {
    for (const auto& [text, type] : kItemTypeNames)
        if (text == name) return type;
    return std::nullopt;
}

}  // namespace DefinitionManager
