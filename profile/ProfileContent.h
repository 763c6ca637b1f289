#pragma once
// The profile's authored lists, read from content/Profile/ when a scene is built and
// checked entry by entry: a bad entry is logged with the file, its place and what is
// wrong, and left out; the rest still load. A missing or unreadable file loads
// nothing (logged), so the page shows an empty list rather than failing.
//
//   Profile/profileshop.json   the cosmetics shop, in display order:
//     {"avatars": [{"itemName": "avatar1", "isUnlockedWithGem": false, "gemCost": 0}],
//      "frames": [...], "banners": [...]}
//     Names are picture names in Database/ProfileShopItem/ and the keys of ownership,
//     so each is a plain file name and appears once over the three lists.
//
//   Profile/collections.json   what each book lets the player collect, and the reward
//     every book of a page pays once its collection is complete:
//     {"pictures": [{"bookID": 1, "names": ["rooftop_night"]}],
//      "items": [...], "loveInterests": [{"bookID": 1, "names": ["Ethan", "Leo"]}],
//      "rewards": {"pictures": [ITEM, ...], "items": [...], "loveInterests": [...]}}
//     Pictures are story backgrounds, items story effect pictures, love interests
//     character names (their portraits are Database/ProfileLover/<book>/<name>).
//
//   Profile/toucheffects.json  the touch effects, IDs from 0 without gaps:
//     {"touchEffects": [{"touchEffectName": "TouchEffect_Name_Stardust",
//       "touchEffectActive": true, "touchEffectID": 0, "touchEffectCost": 0,
//       "look": {"texture": "stardust", ...}}]}
//     The name is a key of the text table. The look is told at TouchEffectLook.
//
// ITEM is a grant as the store writes it: {"itemType": "Gem", "itemCount": 20}, with
// "itemID" for a TouchEffect and "itemName" for the three profile kinds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Geometry.h"
#include "playerdata/DefinitionManager.h"

namespace engine {
class ContentFolder;
}

inline constexpr std::string_view kProfileShopFile = "Profile/profileshop.json";
inline constexpr std::string_view kCollectionsFile = "Profile/collections.json";
inline constexpr std::string_view kTouchEffectsFile = "Profile/toucheffects.json";

// One cosmetic of the profile shop.
struct ProfileShopItemRecord {
    std::string itemName;
    bool isUnlockedWithGem = false;  // it can be bought with gems
    int32_t gemCost = 0;
};

struct ProfileShopCatalogue {
    std::vector<ProfileShopItemRecord> avatars, frames, banners;
};

// One book's row of a collection page.
struct CollectionBookRecord {
    int32_t bookID = 0;
    std::vector<std::string> names;
};

struct ProfileCollections {
    std::vector<CollectionBookRecord> pictures, items, loveInterests;
    std::vector<DefinitionManager::Item> pictureRewards, itemRewards, loveInterestRewards;
};

// How a touch effect looks: its particle picture (Database/TouchEffect/<texture>),
// the burst where the finger lands, the sparks it sheds while it moves, and the ribbon
// that follows it. Colours are "#RRGGBB" or "#RRGGBBAA" in the file.
struct TouchEffectLook {
    std::string texture = "stardust";
    engine::Color tintFrom = engine::Color::White();  // each particle picks between the two
    engine::Color tintTo = engine::Color::White();
    float sizeMin = 16, sizeMax = 36;      // canvas units
    float speedMin = 120, speedMax = 360;  // of the burst, canvas units per second
    int32_t burst = 12;                    // particles where the finger lands
    float trailRate = 40;                  // sparks per second while the finger is down
    float lifetime = 0.6f;                 // seconds a particle lives
    float gravity = 0;                     // canvas units per second², y up
    float spin = 0;                        // degrees per second, either way
    engine::Color ribbonFrom = engine::Color::White();  // the ribbon at the finger
    engine::Color ribbonTo = engine::Color::White().WithAlpha(0);
    float ribbonWidth = 24;
    float ribbonTime = 0.35f;  // seconds a point of the ribbon lives
};

struct TouchEffectRecord {
    std::string touchEffectName;  // text key
    bool touchEffectActive = false;
    int32_t touchEffectID = 0;
    int32_t touchEffectCost = 0;
    TouchEffectLook look;
};

// The lists from their text; `name` names the file in messages. A picture that the
// content folder lacks is reported when `content` is given.
ProfileShopCatalogue ParseProfileShopCatalogue(std::string_view text, std::string_view name,
                                               const engine::ContentFolder* content = nullptr);
ProfileCollections ParseProfileCollections(std::string_view text, std::string_view name);
std::vector<TouchEffectRecord> ParseTouchEffects(std::string_view text, std::string_view name,
                                                 const engine::ContentFolder* content = nullptr);

// Warns of each reward that gives a profile item the shop does not list, or a touch
// effect the effects list lacks: it would be given and never shown.
void CheckCollectionRewards(const ProfileCollections& collections, const ProfileShopCatalogue& shop,
                            const std::vector<int32_t>& touchEffectIDs);

// The same from the content folder (nothing, logged, when the file is missing).
ProfileShopCatalogue ReadProfileShopCatalogue(const engine::ContentFolder* content);
ProfileCollections ReadProfileCollections(const engine::ContentFolder* content);
std::vector<TouchEffectRecord> ReadTouchEffects(const engine::ContentFolder* content);
