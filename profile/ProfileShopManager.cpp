/*
 * Builds the shop's tiles once at start, then switches pages, previews items and carries out
 * purchases. A tapped tile either calls EquipItem directly or registers itself and opens the
 * confirmation, whose button charges, unlocks and then equips. EquipItem stores the choice first
 * and redraws the profile, tiles and preview from it. The open page number, the record being
 * confirmed and the weak references to its tile carry the state between these calls, so a tile
 * must be registered before its confirmation can buy anything.
 */
#include "profile/ProfileShopManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/PlayerPrefManager.h"
#include "profile/ProfileManager.h"
#include "profile/ProfileText.h"
#include "store/PopupNotEnoughItem.h"
#include "story/LanguageManager.h"

namespace {

void SetScale(engine::Image* image, float scale) {
    if (!image) return;
    if (auto* rect = engine::RectOf(image->Object())) rect->localScale = {scale, scale};
}

// Makes one tile per record, in list order, under the given parent. Slot is the tile's component
// type; an instance without that component is not filled or tracked. The list holds weak
// references, so it does not keep tiles alive and its readers must test each one.
template <typename Slot>
void BuildTiles(engine::World& world, const engine::Template& prefab, engine::GameObject* parent,
                const std::vector<ProfileShopItemRecord>& list,
                std::vector<engine::WeakRef<Slot>>& tiles, const char* kind) {
    if (!prefab) {
        engine::LogError("ProfileShopManager: no {} tile template; the page stays empty", kind);
        return;
    }
    for (const ProfileShopItemRecord& record : list) {
        engine::GameObject* object = world.Instantiate(prefab, parent, record.itemName);
        auto* tile = object->GetComponent<Slot>();
        if (!tile) continue;
        tile->AssignItemData(record);
        tiles.emplace_back(tile);
    }
}

}  // namespace

// Giving the starting items again on each start needs no record of whether it was done before. The
// tiles do not depend on it: profileshop::Owned counts these items as owned even when there is no
// store.
void ProfileShopManager::Start() {
    if (PlayerPrefManager* store = engine::Required<PlayerPrefManager>(
            "ProfileShopManager: no PlayerPrefManager, the items everyone owns are not given"))
        for (std::string_view item : kStartItems) store->UnlockProfileShopItem(item);
    BuildTiles(GetWorld(), profileShopAvatarSlotPrefab, profileShopAvatarSlotSpawnLocation,
               profileAvatarList, profileShopAvatarSlotList, "avatar");
    BuildTiles(GetWorld(), profileShopFrameSlotPrefab, profileShopFrameSlotSpawnLocation,
               profileFrameList, profileShopFrameSlotList, "frame");
    BuildTiles(GetWorld(), profileShopBannerSlotPrefab, profileShopBannerSlotSpawnLocation,
               profileBannerList, profileShopBannerSlotList, "banner");
}

const std::vector<ProfileShopItemRecord>& ProfileShopManager::ListOf(ProfileShopKind kind) const {
    switch (kind) {
        case ProfileShopKind::Frame:
            return profileFrameList;
        case ProfileShopKind::Banner:
            return profileBannerList;
        // Avatar leaves the switch to share the final return, which also gives a value outside the
        // enum a valid list to refer to.
        case ProfileShopKind::Avatar:
            break;
    }
    return profileAvatarList;
}

// Only decides what to display and writes nothing back, so a stored choice that fails a test here
// stays stored.
std::string ProfileShopManager::EquippedItemToShow(ProfileShopKind kind) const {
    const std::string stored = profileshop::ReadEquipped(kind);
    const auto& list = ListOf(kind);
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [&](const auto& item) { return item.itemName == stored; });
    const std::string_view fallback = profileshop::DefaultItem(kind);
    // Tested before the listing and ownership checks, so the default is returned without a warning
    // even if the shop's lists lack it. With "frame1" stored, neither check matters.
    if (stored == fallback) return stored;
    if (!listed) {
        engine::LogWarning(
            "ProfileShopManager: the equipped {} \"{}\" is not in the shop; \"{}\" is shown",
            profileshop::KindName(kind), stored, fallback);
        return std::string(fallback);
    }
    if (!profileshop::Owned(stored)) {
        engine::LogWarning(
            "ProfileShopManager: the equipped {} \"{}\" is not owned; \"{}\" is shown",
            profileshop::KindName(kind), stored, fallback);
        return std::string(fallback);
    }
    return stored;
}

// Also serves as the page switch while the shop is open. Closing leaves currentShopPageMode as it
// was and takes the confirmation down too, so it cannot outlast the shop.
void ProfileShopManager::EnableProfileShopPanel(bool _stat, int32_t _mode) {
    if (profileShopPanel) profileShopPanel->SetActive(_stat);
    if (!_stat) {
        EnableProfileShopConfirmationPanel(false, {});
        return;
    }
    currentShopPageMode = _mode;
    const std::pair<engine::GameObject*, engine::GameObject*> pages[] = {
        {profileShopAvatarPanel, profileShopNavAvatarIndicator},
        {profileShopFramePanel, profileShopNavFrameIndicator},
        {profileShopBannerPanel, profileShopNavBannerIndicator}};
    // Each page and its indicator is on only when its index equals the mode: mode 1 shows frames
    // and hides the other two, while a mode such as 5 hides all three before the warning below.
    for (int32_t i = 0; i < 3; ++i) {
        if (pages[i].first) pages[i].first->SetActive(_mode == i);
        if (pages[i].second) pages[i].second->SetActive(_mode == i);
    }
    SetScale(previewItemImage, 1);
    if (_mode < 0 || _mode > 2) {
        engine::LogWarning("ProfileShopManager: sub nav: incorrect mode: {}", _mode);
        return;
    }
    RefreshTiles();
    // The cast relies on the kinds being numbered like the pages. The range check above must come
    // first.
    RefreshPreviewItem(EquippedItemToShow(static_cast<ProfileShopKind>(_mode)));
}

// The scale and the kind both come from the open page, so currentShopPageMode must be set before
// this is called. If no sprite is found, the previous picture stays.
void ProfileShopManager::RefreshPreviewItem(std::string_view _itemName) {
    if (!previewItemImage) return;
    SetScale(previewItemImage, currentShopPageMode == 1 ? kFramePreviewScale : 1);
    if (auto sprite = profileshop::ItemSprite(_itemName, PageKind()))
        previewItemImage->sprite = *sprite;
}

// Each overload clears the other two references, so at most one tile is registered. Otherwise
// ConfirmedSlot, which looks for an avatar first, could return an earlier avatar tile when a
// banner is being bought.
void ProfileShopManager::RegisterConfirmationItem(ProfileShopAvatarSlot* _confirmAS) {
    confirmAS = _confirmAS;
    confirmFS = nullptr;
    confirmBS = nullptr;
}

void ProfileShopManager::RegisterConfirmationItem(ProfileShopFrameSlot* _confirmFS) {
    confirmAS = nullptr;
    confirmFS = _confirmFS;
    confirmBS = nullptr;
}

void ProfileShopManager::RegisterConfirmationItem(ProfileShopBannerSlot* _confirmBS) {
    confirmAS = nullptr;
    confirmFS = nullptr;
    confirmBS = _confirmBS;
}

// An out-of-range page number, which EnableProfileShopPanel does store, is read as the avatar
// page, so the result is a usable kind.
ProfileShopKind ProfileShopManager::PageKind() const {
    return currentShopPageMode >= 0 && currentShopPageMode <= 2
               ? static_cast<ProfileShopKind>(currentShopPageMode)
               : ProfileShopKind::Avatar;
}

// Returns null when nothing is registered or the registered tile has since been destroyed.
ProfileShopSlot* ProfileShopManager::ConfirmedSlot() const {
    if (ProfileShopAvatarSlot* a = confirmAS.Get()) return a;
    if (ProfileShopFrameSlot* f = confirmFS.Get()) return f;
    return confirmBS.Get();
}

void ProfileShopManager::EnableProfileShopConfirmationPanel(
    bool _stat, const profileShopItemStruct& _itemData) {
    if (profileShopPurchaseConfirmationPanel)
        profileShopPurchaseConfirmationPanel->SetActive(_stat);
    // Closing stops here, so the empty record that callers pass does not overwrite
    // confirmationItemData.
    if (!_stat) return;
    SetScale(profileShopPurchaseConfirmationImage,
             currentShopPageMode == 1 ? kFramePreviewScale : 1);
    confirmationItemData = _itemData;
    if (profileShopPurchaseConfirmationImage)
        if (auto sprite = profileshop::ItemSprite(_itemData.itemName, PageKind()))
            profileShopPurchaseConfirmationImage->sprite = *sprite;
    if (profileShopPurchaseConfirmationText)
        profileShopPurchaseConfirmationText->text =
            profiletext::Fill(LanguageManager::ReadText("ProfileShop_Confirm_Desc"),
                              {std::to_string(_itemData.gemCost)});
}

void ProfileShopManager::ButtonCloseProfileShopConfirmPage() {
    EnableProfileShopConfirmationPanel(false, {});
}

// Closes the confirmation before anything is charged, then goes through the checks from cheapest
// to final: a live tile, not owned yet, for sale, both managers present, and enough gems. Any
// failed check leaves the gems and the unlocks untouched.
void ProfileShopManager::ButtonConfirmPurchase() {
    // Only an open confirmation buys: a second tap in the frame that closed it is ignored.
    if (profileShopPurchaseConfirmationPanel && !profileShopPurchaseConfirmationPanel->activeSelf())
        return;
    const profileShopItemStruct item = confirmationItemData;
    ProfileShopSlot* tile = ConfirmedSlot();
    EnableProfileShopConfirmationPanel(false, {});
    // The record and the tile are set by separate calls. Comparing names makes sure both mean the
    // same item before gems are spent on it.
    if (!tile || tile->itemData.itemName != item.itemName) {
        engine::LogWarning("ProfileShopManager: no tile is being bought; nothing is charged");
        return;
    }
    const ProfileShopKind kind = tile->Kind();
    if (profileshop::Owned(item.itemName)) {
        engine::LogInfo("ProfileShopManager: \"{}\" is owned already; it is equipped, not bought",
                        item.itemName);
        EquipItem(kind, item.itemName);
        return;
    }
    if (!item.isUnlockedWithGem) {
        engine::LogWarning("ProfileShopManager: \"{}\" is not for sale; nothing is charged",
                           item.itemName);
        return;
    }
    DataInventory* wallet =
        engine::Required<DataInventory>("ProfileShopManager: no DataInventory, nothing is bought");
    PlayerPrefManager* store = engine::Required<PlayerPrefManager>(
        "ProfileShopManager: no PlayerPrefManager, nothing is bought");
    if (!wallet || !store) return;
    // Paid and owned in the same frame, so the two are saved together or not at all.
    if (!DataInventory::CanPayGems(item.gemCost) ||
        (item.gemCost > 0 && !wallet->AddGem(-item.gemCost))) {
        ShowShortage(item);
        return;
    }
    // Must come before EquipItem, which refuses an item that is not owned.
    store->UnlockProfileShopItem(item.itemName);
    tile->RefreshSlotStatus();
    EquipItem(kind, item.itemName);
}

// The choice is stored before the redraws because the profile and the tiles read it back from the
// store.
void ProfileShopManager::EquipItem(ProfileShopKind kind, std::string_view itemName) {
    if (!profileshop::Owned(itemName)) {
        engine::LogWarning("ProfileShopManager: \"{}\" is not owned and cannot be equipped",
                           itemName);
        return;
    }
    profileshop::SetEquipped(kind, itemName);
    if (ProfileManager::instance) ProfileManager::instance->UpdateProfileItemDisplay();
    // All tiles are refreshed, not just the new one, since the tile equipped until now has to lose
    // its mark.
    RefreshTiles();
    // The preview belongs to the open page, so equipping an item of another kind leaves it alone.
    if (static_cast<int32_t>(kind) == currentShopPageMode) RefreshPreviewItem(itemName);
}

void ProfileShopManager::RefreshTiles() {
    auto refresh = [](auto& tiles) {
        for (auto& tile : tiles)
            if (tile) tile->RefreshSlotStatus();
    };
    refresh(profileShopAvatarSlotList);
    refresh(profileShopFrameSlotList);
    refresh(profileShopBannerSlotList);
}

// Changes no shop state. The 0 logged when there is no DataInventory is a placeholder for the log
// line.
void ProfileShopManager::ShowShortage(const profileShopItemStruct& item) {
    engine::LogInfo("ProfileShopManager: too few gems for \"{}\" ({} needed, {} held)",
                    item.itemName, item.gemCost,
                    DataInventory::instance ? DataInventory::instance->ReadGemCount() : 0);
    if (PopupNotEnoughItem::instance)
        PopupNotEnoughItem::instance->EnableNotEnoughItemPanel(true, true);
    else
        engine::LogWarning("ProfileShopManager: no shortage popup in this scene");
}
