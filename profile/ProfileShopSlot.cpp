/*
 * Holds the item lookups shared by the shop and its tiles, and the behaviour common to the three
 * kinds of tile. The lookups turn a kind or an item name into a default, an ownership answer, a
 * stored choice or a sprite. A tile keeps its own copy of a record and works out its look from
 * that and the store each time it is refreshed, so whoever changes ownership or the equipped item
 * must refresh the tiles afterwards. Taps are handed to the shop, which does the equipping and
 * buying.
 */
#include "profile/ProfileShopSlot.h"

#include <algorithm>

#include "assets/ImageDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/PlayerPrefManager.h"
#include "profile/ProfileShopManager.h"

namespace profileshop {

const char* KindName(ProfileShopKind kind) {
    switch (kind) {
        case ProfileShopKind::Avatar:
            return "avatar";
        case ProfileShopKind::Frame:
            return "frame";
        case ProfileShopKind::Banner:
            return "banner";
    }
    return "";
}

// Each name returned must also stand in ProfileShopManager::kStartItems, so that falling back to
// it gives an item every player owns.
std::string_view DefaultItem(ProfileShopKind kind) {
    switch (kind) {
        case ProfileShopKind::Avatar:
            return "avatar1";
        case ProfileShopKind::Frame:
            return "frame1";
        case ProfileShopKind::Banner:
            return "banner1";
    }
    return {};
}

// The starting items are looked up first and need no store. Any other item counts as not owned
// while there is no PlayerPrefManager.
bool Owned(std::string_view itemName) {
    const auto& given = ProfileShopManager::kStartItems;
    if (std::find(given.begin(), given.end(), itemName) != given.end()) return true;
    return PlayerPrefManager::instance &&
           PlayerPrefManager::instance->ReadProfileShopItemUnlocked(itemName);
}

// Returns the stored name unchecked: it may be unlisted or not owned.
// ProfileShopManager::EquippedItemToShow does that filtering for display.
std::string ReadEquipped(ProfileShopKind kind) {
    PlayerPrefManager* store = PlayerPrefManager::instance;
    if (!store) return std::string(DefaultItem(kind));
    switch (kind) {
        case ProfileShopKind::Avatar:
            return store->ReadCurrentProfileAvatar();
        case ProfileShopKind::Frame:
            return store->ReadCurrentProfileFrame();
        case ProfileShopKind::Banner:
            return store->ReadCurrentProfileBanner();
    }
    return {};
}

void SetEquipped(ProfileShopKind kind, std::string_view itemName) {
    PlayerPrefManager* store = PlayerPrefManager::instance;
    if (!store) return;
    switch (kind) {
        case ProfileShopKind::Avatar:
            store->SetCurrentProfileAvatar(itemName);
            break;
        case ProfileShopKind::Frame:
            store->SetCurrentProfileFrame(itemName);
            break;
        case ProfileShopKind::Banner:
            store->SetCurrentProfileBanner(itemName);
            break;
    }
}

std::optional<engine::Sprite> ItemSprite(std::string_view itemName, ProfileShopKind kind) {
    std::optional<engine::Sprite> sprite =
        ImageDatabase::instance ? ImageDatabase::instance->GetProfileShopItemSprite(itemName)
                                : std::nullopt;
    // A sprite that comes without a width is given the size of its kind, 512 by 192 for banners
    // and 256 by 256 for the rest. A sprite with a width keeps its own size.
    if (sprite && sprite->pixelSize.x <= 0)
        sprite->pixelSize =
            kind == ProfileShopKind::Banner ? engine::Vec2{512, 192} : engine::Vec2{256, 256};
    return sprite;
}

}  // namespace profileshop

namespace {
const engine::Color kLockedTint{0.45f, 0.45f, 0.5f, 1};
}  // namespace

// The record must be stored before the refresh at the end, which reads the name and the sale flag
// from it. An item with no sprite gets missingSprite, so a reused tile does not keep another
// item's picture.
void ProfileShopSlot::AssignItemData(const ProfileShopItemRecord& _itemData) {
    itemData = _itemData;
    if (itemImage) {
        std::optional<engine::Sprite> sprite = profileshop::ItemSprite(itemData.itemName, kind);
        itemImage->sprite = sprite ? sprite : missingSprite;
    }
    if (priceTagText) priceTagText->text = std::to_string(itemData.gemCost);
    RefreshSlotStatus();
}

// Puts the tile in one of three states: owned, for sale or locked. Ownership wins over the sale
// flag, so a gem item that has just been bought loses its price and gem icon at the next refresh
// and stays tappable for equipping.
void ProfileShopSlot::RefreshSlotStatus() {
    const bool owned = Owned();
    const bool forSale = !owned && itemData.isUnlockedWithGem;
    if (itemButton) itemButton->interactable = owned || forSale;
    // What can be neither worn nor bought is shown in shadow under its lock.
    if (itemImage) itemImage->color = owned || forSale ? engine::Color::White() : kLockedTint;
    if (statusLockIcon) statusLockIcon->SetActive(!owned && !forSale);
    if (statusGemIcon) statusGemIcon->SetActive(forSale);
    if (priceTagText) priceTagText->Object().SetActive(forSale);
    // Ownership is required as well as a matching name, so a stored choice the player does not own
    // is not marked as equipped.
    if (statusEquippedIcon)
        statusEquippedIcon->SetActive(owned &&
                                      profileshop::ReadEquipped(kind) == itemData.itemName);
}

void ProfileShopSlot::Tapped() {
    ProfileShopManager* shop = ProfileShopManager::instance;
    if (!shop) return;
    if (Owned()) {
        shop->EquipItem(kind, itemData.itemName);
        return;
    }
    // A locked tile takes no taps; this guards a tap that arrives anyway.
    if (!itemData.isUnlockedWithGem) return;
    // The casts choose the matching overload and are valid only if kind agrees with the tile's
    // real class, which each slot type has to ensure.
    switch (kind) {
        case ProfileShopKind::Avatar:
            shop->RegisterConfirmationItem(static_cast<ProfileShopAvatarSlot*>(this));
            break;
        case ProfileShopKind::Frame:
            shop->RegisterConfirmationItem(static_cast<ProfileShopFrameSlot*>(this));
            break;
        case ProfileShopKind::Banner:
            shop->RegisterConfirmationItem(static_cast<ProfileShopBannerSlot*>(this));
            break;
    }
    // Comes after the registration, because ButtonConfirmPurchase compares this record's name with
    // the registered tile's.
    shop->EnableProfileShopConfirmationPanel(true, itemData);
}
