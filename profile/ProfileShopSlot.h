#pragma once
// One tile of the profile shop: an avatar, a frame or a banner. Owned: a tap equips
// it. For sale: it shows its price, and a tap asks to buy it. Neither: it shows a lock
// and takes no taps (such items come from rewards, the membership or mail).
//
// The three kinds are one family: ProfileShopAvatarSlot, ProfileShopFrameSlot,
// ProfileShopBannerSlot. The design's avatarImage/frameImage/bannerImage and
// avatarButton/frameButton/bannerButton are `itemImage` and `itemButton` here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/ui/Sprite.h"
#include "profile/ProfileContent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The shop's pages, by number.
enum class ProfileShopKind : int32_t { Avatar = 0, Frame = 1, Banner = 2 };

namespace profileshop {
// "avatar", "frame", "banner" (for messages).
const char* KindName(ProfileShopKind kind);
// What everyone owns of the kind ("avatar1", "frame1", "banner1").
std::string_view DefaultItem(ProfileShopKind kind);
// Owned: unlocked, or one of the items every player is given.
bool Owned(std::string_view itemName);
// The stored equipped item of the kind, and equipping one.
std::string ReadEquipped(ProfileShopKind kind);
void SetEquipped(ProfileShopKind kind, std::string_view itemName);
// The item's picture, or nothing (logged by the picture catalogue). The shop's art is
// drawn at fixed sizes (avatars and frames 256 x 256, banners 512 x 192); the sprite
// carries that size so an image can keep its shape.
std::optional<engine::Sprite> ItemSprite(std::string_view itemName,
                                         ProfileShopKind kind = ProfileShopKind::Avatar);
}  // namespace profileshop

class ProfileShopSlot : public engine::Behaviour {
  public:
    explicit ProfileShopSlot(ProfileShopKind kind_) : kind(kind_) {}

    // Editor fields.
    engine::Image* itemImage = nullptr;
    engine::Button* itemButton = nullptr;
    engine::GameObject* statusLockIcon = nullptr;
    engine::GameObject* statusGemIcon = nullptr;
    engine::Text* priceTagText = nullptr;
    engine::GameObject* statusEquippedIcon = nullptr;  // shown on the equipped item
    std::optional<engine::Sprite> missingSprite;       // for an item without a picture

    ProfileShopItemRecord itemData;

    void AssignItemData(const ProfileShopItemRecord& _itemData);
    void RefreshSlotStatus();
    bool Owned() const { return profileshop::Owned(itemData.itemName); }
    ProfileShopKind Kind() const { return kind; }

  protected:
    // The tile's tap: equip when owned, otherwise open the purchase confirmation.
    void Tapped();

  private:
    ProfileShopKind kind;
};

class ProfileShopAvatarSlot : public ProfileShopSlot {
  public:
    ProfileShopAvatarSlot() : ProfileShopSlot(ProfileShopKind::Avatar) {}
    void ButtonAvatar() { Tapped(); }
};

class ProfileShopFrameSlot : public ProfileShopSlot {
  public:
    ProfileShopFrameSlot() : ProfileShopSlot(ProfileShopKind::Frame) {}
    void ButtonFrame() { Tapped(); }
};

class ProfileShopBannerSlot : public ProfileShopSlot {
  public:
    ProfileShopBannerSlot() : ProfileShopSlot(ProfileShopKind::Banner) {}
    void ButtonBanner() { Tapped(); }
};
