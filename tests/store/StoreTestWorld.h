#pragma once
// The store in a headless world: the core managers, a canvas with the shortage popup
// and the shop (built by the game's own builder), the desktop stand-in store on a
// temporary data folder, and a small catalogue of its own:
//
//   gems_small  100 gems, $0.99              gem section
//   starter_a   50 gems + 2 keys, $1.99      gem section, limit 1 on tag "starter"
//   starter_b   200 gems + 5 keys, $4.99     gem section, limit 1 on tag "starter"
//   offer       300 gems, $2.99              gem section, until 2025-01-20
//   vip         30 membership days, $4.99    gem section, a 30-day subscription
//   keys_small  5 keys, $0.99                key section
//   ghost       (contents, unknown to the store)   gem section
//   empty       (in the catalogue without contents)
//
// The preferences and the ledger outlive a Restart, as on a device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/headless/HeadlessWorld.h"
#include "engine/platform/PurchaseStandIn.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/PlayerPrefManager.h"
#include "scenes/common/CoreManagers.h"
#include "scenes/common/ShopPanel.h"
#include "store/IAPItems.h"
#include "store/IAPManager.h"
#include "store/IAPStoreController.h"
#include "store/PopupNotEnoughItem.h"
#include "store/ShopManager.h"
#include "tests/engine/storage/TempFolder.h"

namespace storetest {

inline const std::string kProducts = R"({
  "catalogue": [
    {"id": "gems_small", "type": "consumable"}, {"id": "starter_a", "type": "consumable"},
    {"id": "starter_b", "type": "consumable"}, {"id": "offer", "type": "consumable"},
    {"id": "vip", "type": "subscription"}, {"id": "keys_small", "type": "consumable"},
    {"id": "ghost", "type": "consumable"}, {"id": "empty", "type": "consumable"}],
  "contents": [
    {"iapID": "gems_small", "iapContents": [{"itemType": "Gem", "itemCount": 100}],
     "shopSection": "gem", "title": "Shop_Product_Rubies60"},
    {"iapID": "starter_a",
     "iapContents": [{"itemType": "Gem", "itemCount": 50}, {"itemType": "Key", "itemCount": 2}],
     "purchaseLimited": true, "purchaseLimitCount": 1, "purchaseLimitTag": "starter",
     "shopSection": "gem", "title": "Shop_Product_Starter"},
    {"iapID": "starter_b",
     "iapContents": [{"itemType": "Gem", "itemCount": 200}, {"itemType": "Key", "itemCount": 5}],
     "purchaseLimited": true, "purchaseLimitCount": 1, "purchaseLimitTag": "starter",
     "shopSection": "gem", "title": "Shop_Product_StarterDeluxe"},
    {"iapID": "offer", "iapContents": [{"itemType": "Gem", "itemCount": 300}],
     "timeLimited": true, "timeYear": 2025, "timeMonth": 1, "timeDay": 20,
     "shopSection": "gem", "title": "Shop_Product_Valentine"},
    {"iapID": "vip", "iapContents": [{"itemType": "Membership", "itemCount": 30}],
     "shopSection": "gem", "title": "Shop_Product_Membership"},
    {"iapID": "keys_small", "iapContents": [{"itemType": "Key", "itemCount": 5}],
     "shopSection": "key", "title": "Shop_Product_Keys3"},
    {"iapID": "ghost", "iapContents": [{"itemType": "Gem", "itemCount": 1}],
     "shopSection": "gem", "title": "Shop_Product_Rubies60"}]
})";

inline const std::string kStorefront = R"({"products": [
  {"id": "gems_small", "type": "consumable", "title": {"en": "Small Gems", "es": "Gemas"},
   "prices": {"USD": 0.99, "EUR": 0.89}},
  {"id": "starter_a", "type": "consumable", "title": {"en": "Starter A"}, "prices": {"USD": 1.99}},
  {"id": "starter_b", "type": "consumable", "title": {"en": "Starter B"}, "prices": {"USD": 4.99}},
  {"id": "offer", "type": "consumable", "title": {"en": "Offer"}, "prices": {"USD": 2.99}},
  {"id": "vip", "type": "subscription", "periodDays": 30, "title": {"en": "VIP"},
   "prices": {"USD": 4.99}},
  {"id": "keys_small", "type": "consumable", "title": {"en": "Keys"}, "prices": {"USD": 0.99}},
  {"id": "empty", "type": "consumable", "title": {"en": "Nothing"}, "prices": {"USD": 0.99}}
]})";

// The store's two files.
inline void WriteStoreFiles(const std::filesystem::path& root) {
    enginetest::WriteFileBytes(root / "Store/products.json", kProducts);
    enginetest::WriteFileBytes(root / "Store/storefront.json", kStorefront);
}

// The game's text table, the store's two files and the quiet rest of a content folder.
inline void WriteStoreContent(const std::filesystem::path& root) {
    const char* source = std::getenv("STORYGAME_SOURCE");
    std::filesystem::create_directories(root / "Text");
    std::filesystem::copy_file(
        std::filesystem::path(source ? source : ".") / "content/Text/texts.csv",
        root / "Text/texts.csv", std::filesystem::copy_options::overwrite_existing);
    auto write = [&](const char* rel, const std::string& text) {
        enginetest::WriteFileBytes(root / rel, text);
    };
    WriteStoreFiles(root);
    write("Books/books.json", R"({"books": []})");
    write("Books/bookshelves.json", R"({"bookshelves": []})");
    write("Sounds/sounds.json", R"({"sounds": []})");
    write("catalogue.json", R"({"version": "store", "entries": []})");
}

// The store's objects in a scene of their own.
inline void BuildStoreTestScene(engine::GameObject& root) {
    scenes::AddCoreManagers(root);
    engine::GameObject* canvas = root.AddChild("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* managers = root.AddChild("Shop managers");
    scenes::BuildNotEnoughItemPopup(*canvas, *managers->AddComponent<PopupNotEnoughItem>());
    scenes::BuildShopPanel(*canvas, *managers->AddComponent<ShopManager>(), {});
}

class StoreTestWorld {
  public:
    static constexpr const char* kScene = "StoreTest";

    StoreTestWorld() {
        WriteStoreContent(content.Path());
        IAPItems::debugRecordList.clear();
    }
    ~StoreTestWorld() { Quit(); }

    void Write(const std::string& rel, const std::string& text) {
        enginetest::WriteFileBytes(content.Path() / rel, text);
    }

    // Opens the store on the data folder and loads the scene; false when the products
    // were not fetched (with `waitForProducts`).
    bool Start(bool waitForProducts = true) {
        engine::HeadlessOptions o;
        o.contentRoot = content.Path();
        o.prefs = &prefs;
        headless = std::make_unique<engine::HeadlessWorld>(o);
        if (setDeviceTime) setDeviceTime(headless->Device());
        engine::ContentFolder folder(content.Path());
        store = engine::PurchaseStandIn::Open(data.Path(), folder);
        store->options = options;
        headless->world().services.purchases = store.get();
        headless->RegisterScene(kScene, BuildStoreTestScene);
        headless->LoadScene(kScene);
        if (!waitForProducts) return true;
        return headless->FastForwardUntil(
            [] {
                return IAPStoreController::instance &&
                       IAPStoreController::instance->iapStoreControllerInitialized;
            },
            10);
    }
    // The game ends (the preferences and the ledger stay).
    void Quit() {
        headless.reset();
        store.reset();
    }
    bool Restart() {
        Quit();
        return Start();
    }

    engine::HeadlessWorld& W() { return *headless; }
    engine::PurchaseStandIn& Store() { return *store; }
    ShopManager& Shop() { return *ShopManager::instance; }
    int32_t Gems() { return DataInventory::instance->ReadGemCount(); }
    int32_t Keys() { return DataInventory::instance->ReadKeyCount(); }

    static std::string TilePath(const std::string& id, bool keys = false) {
        return std::string("Canvas/Shop/List/Content/") + (keys ? "Keys/" : "Gems/") + id;
    }
    engine::GameObject* Tile(const std::string& id, bool keys = false) {
        return W().Find(TilePath(id, keys));
    }
    std::string TileText(const std::string& id, const std::string& child, bool keys = false) {
        engine::GameObject* o = W().Find(TilePath(id, keys) + "/" + child);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<missing>";
    }
    // Opens the shop and lets its tiles start.
    void OpenShop(bool gems = true) {
        Shop().EnableShopPanel(true, gems);
        W().Step(2);
    }
    bool SheetUp() {
        engine::PurchaseSheet* sheet = store->Sheet();
        return sheet && sheet->IsAsking();
    }
    // Buys through the game with the payment sheet answered as given; runs until the
    // store has answered (confirmed or failed). False when the sheet never came up.
    bool Buy(const std::string& id, bool pay = true) {
        IAPStoreController::instance->IAPPurchaseItem(id);
        if (!W().FastForwardUntil([&] { return SheetUp(); }, 10)) return false;
        if (!W().Tap(pay ? "PaymentSheet/Sheet/Buy" : "PaymentSheet/Sheet/Cancel")) return false;
        W().FastForward(1 + 2 * store->options.delaySeconds);
        return true;
    }
    const engine::LedgerOrder& LastOrder() { return store->Ledger().Orders().back(); }

    enginetest::TempFolder content;
    enginetest::TempFolder data;
    engine::MemoryPreferenceStore prefs;
    engine::PurchaseStandInOptions options;
    std::function<void(engine::FakeDeviceServices&)> setDeviceTime;
    std::unique_ptr<engine::HeadlessWorld> headless;
    std::unique_ptr<engine::PurchaseStandIn> store;
};

}  // namespace storetest
