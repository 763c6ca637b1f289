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

// The member an item of a kind grants by: the currencies and the membership by an
// itemCount, a touch effect by its itemID (both at least 1), a profile item by its
// itemName.
enum class ItemMember { Count = 0, ID = 1, Name = 2 };
inline ItemMember MemberGrantedBy(ItemType type) {
    switch (type) {
        case ItemType::TouchEffect:
            return ItemMember::ID;
        case ItemType::ProfileFrame:
        case ItemType::ProfileAvatar:
        case ItemType::ProfileBanner:
            return ItemMember::Name;
        default:
            return ItemMember::Count;
    }
}

// Whether the item has the member its kind grants by; one without it grants nothing.
inline bool GrantsSomething(const Item& item) {
    switch (MemberGrantedBy(item.itemType)) {
        case ItemMember::Count:
            return item.itemCount >= 1;
        case ItemMember::ID:
            return item.itemID >= 1;
        case ItemMember::Name:
            return !item.itemName.empty();
    }
    return false;
}

}  // namespace DefinitionManager
