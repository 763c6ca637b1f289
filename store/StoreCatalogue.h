#pragma once
// The game's side of the store, authored in content/Store/products.json: the product
// catalogue the game asks the purchase service about (identifier and product type)
// and what each product grants, with its time and purchase limits and its tile in the
// shop:
//
//   {"catalogue": [{"id": "rubies_120", "type": "consumable"}, ...],
//    "contents": [{"iapID": "rubies_120",
//                  "iapContents": [{"itemType": "Gem", "itemCount": 120}],
//                  "timeLimited": false, "timeYear": 0, "timeMonth": 0, "timeDay": 0,
//                  "purchaseLimited": false, "purchaseLimitCount": 0,
//                  "purchaseLimitTag": "",
//                  "shopSection": "gem", "title": "Shop_Product_Rubies120",
//                  "icon": "UI/Shop/rubies_2.png"}, ...]}
//
// Items name their type as DefinitionManager does ("Gem", "Key", "Coin",
// "TouchEffect", "ProfileFrame", "ProfileAvatar", "ProfileBanner", "Membership") with
// "itemCount", "itemID" and "itemName" as the type needs. "shopSection" is "gem" or
// "key" for a tile in that section of the shop, "" (or none) for no tile. Only the
// fields a record uses need to be written.
//
// Every problem is logged with the file, the entry and what is wrong; a bad entry is
// left out and the rest still load. A catalogue product without a content record
// and a content record outside the catalogue are reported too: the first would grant
// nothing when bought, the second can never be bought.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PurchaseService.h"
#include "playerdata/DefinitionManager.h"

namespace engine {
class ContentFolder;
}

enum class ShopSection { None, Gem, Key };

// One product's contents (IAPManager.IAPContent).
struct IAPContent {
    std::string iapID;
    std::vector<DefinitionManager::Item> iapContents;
    bool timeLimited = false;
    int32_t timeYear = 0;
    int32_t timeMonth = 0;
    int32_t timeDay = 0;
    bool purchaseLimited = false;
    int32_t purchaseLimitCount = 0;
    std::string purchaseLimitTag;
    // The shop's tile (its editor data): section, text key of the name, picture.
    ShopSection shopSection = ShopSection::None;
    std::string title;
    std::string icon;
};

struct StoreCatalogue {
    std::vector<engine::ProductDefinition> catalogue;
    std::vector<IAPContent> contents;

    bool InCatalogue(std::string_view id) const;
};

// `name` names the file in messages.
StoreCatalogue ParseStoreCatalogue(std::string_view text, std::string_view name);
// The file from the content folder; empty (logged) when it is missing.
StoreCatalogue ReadStoreCatalogue(const engine::ContentFolder* content, std::string_view path);
