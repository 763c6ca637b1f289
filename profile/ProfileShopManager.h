#pragma once
// The profile's cosmetics shop: three pages of tiles (avatars, frames, banners) with a
// preview of the equipped item of the page. Tapping an owned item equips it; an item
// for sale is bought with gems after a confirmation and equipped at once; an item
// neither owned nor for sale is locked.
//
// Every time the shop starts (once per library scene) the player is given the 25
// items everyone owns ("avatar1", "frame1", "banner1" to "banner14", "banner100" to
// "banner108").
//
// Buying: the price is taken and the item recorded as owned in the same frame, so the
// two are saved together. Too few gems opens the shortage popup and changes nothing;
// an item already owned is equipped without charging, and one not for sale is
// never charged for.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"
#include "profile/ProfileContent.h"
#include "profile/ProfileShopSlot.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class ProfileShopManager : public engine::SceneSingleton<ProfileShopManager> {
  public:
    using profileShopItemStruct = ProfileShopItemRecord;

    static constexpr std::array<std::string_view, 25> kStartItems = {
        "avatar1",   "frame1",    "banner1",   "banner2",   "banner3",   "banner4",   "banner5",
        "banner6",   "banner7",   "banner8",   "banner9",   "banner10",  "banner11",  "banner12",
        "banner13",  "banner14",  "banner100", "banner101", "banner102", "banner103", "banner104",
        "banner105", "banner106", "banner107", "banner108"};
    // The frame is drawn around the avatar, so its previews are larger.
    static constexpr float kFramePreviewScale = 1.5f;

    // Editor fields.
    engine::GameObject* profileShopPanel = nullptr;
    engine::GameObject* profileShopAvatarPanel = nullptr;
    engine::GameObject* profileShopFramePanel = nullptr;
    engine::GameObject* profileShopBannerPanel = nullptr;
    engine::GameObject* profileShopNavAvatarIndicator = nullptr;
    engine::GameObject* profileShopNavFrameIndicator = nullptr;
    engine::GameObject* profileShopNavBannerIndicator = nullptr;
    engine::Image* previewItemImage = nullptr;
    engine::GameObject* profileShopPurchaseConfirmationPanel = nullptr;
    engine::Image* profileShopPurchaseConfirmationImage = nullptr;
    engine::Text* profileShopPurchaseConfirmationText = nullptr;
    engine::Template profileShopAvatarSlotPrefab, profileShopFrameSlotPrefab,
        profileShopBannerSlotPrefab;
    engine::GameObject* profileShopAvatarSlotSpawnLocation = nullptr;
    engine::GameObject* profileShopFrameSlotSpawnLocation = nullptr;
    engine::GameObject* profileShopBannerSlotSpawnLocation = nullptr;
    std::vector<profileShopItemStruct> profileAvatarList, profileFrameList, profileBannerList;

    std::vector<engine::WeakRef<ProfileShopAvatarSlot>> profileShopAvatarSlotList;
    std::vector<engine::WeakRef<ProfileShopFrameSlot>> profileShopFrameSlotList;
    std::vector<engine::WeakRef<ProfileShopBannerSlot>> profileShopBannerSlotList;
    profileShopItemStruct confirmationItemData;
    engine::WeakRef<ProfileShopAvatarSlot> confirmAS;
    engine::WeakRef<ProfileShopFrameSlot> confirmFS;
    engine::WeakRef<ProfileShopBannerSlot> confirmBS;
    int32_t currentShopPageMode = 0;

    // Opens the shop at a page (0 avatars, 1 frames, 2 banners) or closes it (and its
    // confirmation).
    void EnableProfileShopPanel(bool _stat, int32_t _mode);
    void ButtonProfileShopNav(int32_t _mode) { EnableProfileShopPanel(true, _mode); }
    void ButtonCloseProfileShopPage() { EnableProfileShopPanel(false, 0); }
    void RefreshPreviewItem(std::string_view _itemName);

    void RegisterConfirmationItem(ProfileShopAvatarSlot* _confirmAS);
    void RegisterConfirmationItem(ProfileShopFrameSlot* _confirmFS);
    void RegisterConfirmationItem(ProfileShopBannerSlot* _confirmBS);
    void EnableProfileShopConfirmationPanel(bool _stat, const profileShopItemStruct& _itemData);
    void ButtonCloseProfileShopConfirmPage();
    void ButtonConfirmPurchase();

    // Equips an owned item of the kind and shows it on the profile, the preview and
    // the tiles (a tile's tap).
    void EquipItem(ProfileShopKind kind, std::string_view itemName);
    // The equipped item of the kind if the shop lists it and the player owns it;
    // otherwise (logged) the item everyone owns. The profile asks this too, so it
    // shows what the shop's preview shows.
    std::string EquippedItemToShow(ProfileShopKind kind) const;

  protected:
    void Start() override;

  private:
    const std::vector<profileShopItemStruct>& ListOf(ProfileShopKind kind) const;
    ProfileShopSlot* ConfirmedSlot() const;
    ProfileShopKind PageKind() const;
    void RefreshTiles();
    void ShowShortage(const profileShopItemStruct& item);
};
