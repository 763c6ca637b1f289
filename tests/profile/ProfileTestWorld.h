#pragma once
// The library scene with its profile page in a headless world: the library's test
// world with the game's own profile lists (shop, collections, touch effects) and
// stand-in pictures for every item they name, so a test can change a list to the case
// it shows. Paths of the page are in scenes/library/ProfilePage.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "playerdata/DataInventory.h"
#include "playerdata/PlayerPrefManager.h"
#include "profile/ProfileContent.h"
#include "profile/ProfileManager.h"
#include "profile/ProfileShopManager.h"
#include "profile/TouchEffectDisplayManager.h"
#include "profile/TouchEffectManager.h"
#include "tests/library/LibraryTestWorld.h"

namespace profiletest {

inline constexpr const char* kPage = "Canvas/Pages/Profile";
inline constexpr const char* kShop = "Canvas/Pages/ProfileShop";
inline constexpr const char* kEffects = "Canvas/Pages/TouchEffects";

inline std::string ReadSource(const std::string& rel) {
    const char* source = std::getenv("STORYGAME_SOURCE");
    std::ifstream in(std::filesystem::path(source ? source : ".") / "content" / rel);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProfileTestWorld : public librarytest::LibraryTestWorld {
  public:
    ProfileTestWorld() {
        for (std::string_view file : {kProfileShopFile, kCollectionsFile, kTouchEffectsFile})
            Write(std::string(file), ReadSource(std::string(file)));
        for (const ProfileShopItemRecord& item : AllShopItems())
            Write("Database/ProfileShopItem/" + item.itemName + ".png", "png");
        for (const char* texture : {"stardust", "petal", "heart", "snowflake", "firefly"})
            Write(std::string("Database/TouchEffect/") + texture + ".png", "png");
        for (const char* lover : {"1/Ethan", "1/Leo", "2/Alexander", "2/Julian"})
            Write(std::string("Database/ProfileLover/") + lover + ".png", "png");
        Write("Database/Collection/missing.png", "png");
        Catalogue({librarytest::Book(1, "Moonlit"), librarytest::Book(2, "Royal"),
                   librarytest::Book(3, "Campus")},
                  Shelf(false, {"All"}, {1, 2, 3}));
    }

    static std::vector<ProfileShopItemRecord> AllShopItems() {
        ProfileShopCatalogue c =
            ParseProfileShopCatalogue(ReadSource(std::string(kProfileShopFile)), kProfileShopFile);
        std::vector<ProfileShopItemRecord> all = c.avatars;
        all.insert(all.end(), c.frames.begin(), c.frames.end());
        all.insert(all.end(), c.banners.begin(), c.banners.end());
        return all;
    }

    // The library with the profile page open.
    engine::HeadlessWorld& OpenProfile() {
        OpenLibrary();
        EXPECT_TRUE(W().Tap("Canvas/NavBar/Profile")) << W().LastInputError();
        return W();
    }

    ProfileManager& Profile() { return *ProfileManager::instance; }
    ProfileShopManager& Shop() { return *ProfileShopManager::instance; }
    PlayerPrefManager& Store() { return *PlayerPrefManager::instance; }
    int32_t Gems() { return DataInventory::instance->ReadGemCount(); }
    void SetGems(int32_t gems) { Store().SetPlayerGem(gems); }

    bool Interactable(std::string_view path) {
        auto* button = W().Widget<engine::Button>(path);
        return button && button->IsInteractable();
    }
    std::string SpriteOf(std::string_view path) {
        auto* image = W().Widget<engine::Image>(path);
        return image && image->sprite ? image->sprite->path : "<none>";
    }
    // A finger on the screen: down, then moves, then (unless held) up, one a frame.
    void Finger(engine::PointerPhase phase, engine::Vec2 at) {
        W().GetInput().QueuePointer({0, phase, at, {}});
        W().Step();
    }
};

}  // namespace profiletest
