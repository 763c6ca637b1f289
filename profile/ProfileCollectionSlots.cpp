/*
 * Fills the tiles of a collection row and opens a tapped picture in the viewer. Picture and item
 * tiles work alike: assigning sets the image, looks up `collected` and lets ShowState apply it,
 * and a later tap goes through OpenViewer, which relies on that stored flag. The love-interest
 * tile stands apart, showing affection as a bar and a percentage.
 */
#include "profile/ProfileCollectionSlots.h"

#include <algorithm>

#include "assets/ImageDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "library/LibraryArt.h"
#include "playerdata/PlayerPrefManager.h"
#include "profile/ProfileCollectionBookSlot.h"
#include "profile/ProfileObjectDetailsManager.h"

// Call it after `collected` is set; the button, the lock mark and the tint all follow that flag.
void ProfileCollectionPictureSlot::ShowState(engine::Button* button, engine::Image* image) {
    if (button) button->interactable = collected;
    if (lockedMark) lockedMark->SetActive(!collected);
    // Not collected yet: a shadow of the picture, so the tile hints without telling.
    TintBookPicture(image, collected);
}

void ProfileCollectionPictureSlot::OpenViewer(engine::Image* image, const std::string& name,
                                              const char* kind, engine::Vec2 pictureSize) const {
    // Holds even when the call does not come through the disabled button.
    if (!collected) return;
    ProfileObjectDetailsManager* viewer = ProfileObjectDetailsManager::instance;
    if (!viewer) {
        engine::LogWarning("ProfileCollectionSlot: no viewer in this scene; the {} {} stays small",
                           kind, name);
        return;
    }
    // A copy, so the size filled in below does not change the tile's own sprite. Without a sprite
    // the viewer still opens, with nothing passed to show.
    std::optional<engine::Sprite> sprite = image ? image->sprite : std::nullopt;
    if (sprite && sprite->pixelSize.x <= 0) sprite->pixelSize = pictureSize;
    viewer->EnableProfileObjectDetailsPanel(true, sprite);
}

void ProfileCGSlot::AssignProfileCGSlot(int32_t _bookID, const std::string& _cgName) {
    cgName = _cgName;
    // The stand-in stays when the picture cannot be loaded (the catalogue logs why).
    if (cgSprite) cgSprite->sprite = missingSprite;
    if (ImageDatabase::instance) ImageDatabase::instance->GetBackgroundSprite(_cgName, cgSprite);
    collected = collection::Collected(CollectionKind::Pictures, _bookID, _cgName);
    ShowState(cgButton, cgSprite);
}

void ProfileCGSlot::ButtonViewCG() {
    OpenViewer(cgSprite, cgName, "picture", kPictureSize);
}

void ProfileItemSlot::AssignProfileItemSlot(int32_t _bookID, const std::string& _itemName) {
    itemName = _itemName;
    if (itemSprite) itemSprite->sprite = missingSprite;
    if (ImageDatabase::instance) ImageDatabase::instance->GetVfxSprite(_itemName, itemSprite);
    // Looked up once per assignment; an item collected later does not change this tile until it is
    // assigned again.
    collected = collection::Collected(CollectionKind::Items, _bookID, _itemName);
    ShowState(itemButton, itemSprite);
}

void ProfileItemSlot::ButtonViewItem() {
    OpenViewer(itemSprite, itemName, "item", kPictureSize);
}

void ProfileLoverSlot::AssignProfileLoverSlot(int32_t _bookID, const std::string& _characterName) {
    PlayerPrefManager* store = PlayerPrefManager::instance;
    const int32_t affection = store ? store->ReadHighestAffection(_bookID, _characterName) : 0;
    // Limits only what is shown: 130 reads as 100% and -5 as 0%. The button below tests the
    // unclamped value.
    const int32_t shown = std::clamp(affection, 0, collection::kLoverAffection);
    if (loverNameText) loverNameText->text = _characterName;
    if (loverSprite) {
        std::optional<engine::Sprite> portrait =
            ImageDatabase::instance
                ? ImageDatabase::instance->GetProfileLoverSprite(_bookID, _characterName)
                : std::nullopt;
        loverSprite->sprite = portrait ? portrait : missingSprite;
    }
    if (loverProgressionSlider)
        loverProgressionSlider->SetValueWithoutNotify(
            static_cast<float>(shown) / static_cast<float>(collection::kLoverAffection));
    // The number doubles as a percentage only because kLoverAffection is 100. With 200, an
    // affection of 100 would read "100%" beside a half-full bar.
    if (loverProgressionText) loverProgressionText->text = fmt::format("{}%", shown);
    if (loverButton) loverButton->interactable = affection >= collection::kLoverAffection;
}
