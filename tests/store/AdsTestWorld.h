#pragma once
// A headless world with the desktop ad and consent stand-ins and their screens, the
// managers the ads and gifts use, and a scene "Gifts" that holds the gift page alone
// (the library's own tests open it from the navigation bar). The
// stand-ins outlive the world, as they do in the game.
//
//   AdsTestWorld w;
//   w.ads.Controls().failLoads = 3;
//   w.Start();                 // loads "Gifts"; the consent form is up (fresh player)
//   w.Tap("AdStandInScreens/Consent/Card/Accept");
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/headless/HeadlessWorld.h"
#include "engine/platform/AdServiceStandIn.h"
#include "engine/platform/ConsentServiceStandIn.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/ItemObtainer.h"
#include "playerdata/MembershipManager.h"
#include "playerdata/ParticlePlayer.h"
#include "playerdata/PlayerPrefManager.h"
#include "scenes/common/AdStandInScreens.h"
#include "scenes/library/GiftPage.h"
#include "store/GiftManager.h"
#include "store/RewardedAdManager.h"
#include "story/LanguageManager.h"
#include "tests/engine/storage/TempFolder.h"

namespace storetest {

inline const char* kConsentAccept = "AdStandInScreens/Consent/Card/Accept";
inline const char* kConsentDecline = "AdStandInScreens/Consent/Card/Decline";
inline const char* kAdClose = "AdStandInScreens/Ad/Close";
inline const char* kGemCard = "Canvas/Gifts/GemAd";
inline const char* kKeyCard = "Canvas/Gifts/KeyAd";

// The managers the gift page and the ads need, the way the start-up scene adds them.
inline void AddAdManagers(engine::GameObject& root) {
    root.AddChild("PlayerPrefManager")->AddComponent<PlayerPrefManager>();
    root.AddChild("LanguageManager")->AddComponent<LanguageManager>();
    root.AddChild("DataInventory")->AddComponent<DataInventory>();
    root.AddChild("ItemObtainer")->AddComponent<ItemObtainer>();
    root.AddChild("MembershipManager")->AddComponent<MembershipManager>();
    ParticlePlayer::Build(root);
    root.AddChild("RewardedAdManager")->AddComponent<RewardedAdManager>();
}

inline void BuildGiftsScene(engine::GameObject& root) {
    AddAdManagers(root);
    engine::GameObject* canvas = root.AddChild("Canvas");
    canvas->AddComponent<engine::Canvas>();
    const auto& entry = scenes::LibraryPageEntries()[LibraryManager::kGiftPage];
    scenes::BuildGiftPage(*canvas, entry).enable(true, 0);
}

class AdsTestWorld {
  public:
    AdsTestWorld() {
        const char* source = std::getenv("STORYGAME_SOURCE");
        std::filesystem::path texts =
            std::filesystem::path(source ? source : ".") / "content/Text/texts.csv";
        std::filesystem::create_directories(folder.Path() / "Text");
        std::filesystem::copy_file(texts, folder.Path() / "Text/texts.csv");
        // Short and round, so the tests read in whole seconds.
        ads.Controls().startSeconds = 0.5;
        ads.Controls().loadSeconds = 1;
        ads.Controls().adSeconds = 5;
    }

    // The world, with the stand-ins attached and their screens built (no scene yet).
    engine::HeadlessWorld& World() {
        if (!headless) {
            engine::HeadlessOptions options;
            options.contentRoot = folder.Path();
            options.prefs = &prefs;
            headless = std::make_unique<engine::HeadlessWorld>(options);
            engine::World& w = headless->world();
            ads.Attach(w);
            consent.Attach(w);
            if (withAds) w.services.ads = &ads;
            if (withConsent) w.services.consent = &consent;
            scenes::BuildAdStandInScreens(w, &ads, &consent);
            headless->RegisterScene("Gifts", BuildGiftsScene);
        }
        return *headless;
    }

    // Loads the gifts scene and lets the consent update and the form (if any) come.
    engine::HeadlessWorld& Start() {
        World().LoadScene("Gifts");
        headless->Step(2);
        return *headless;
    }
    // Start, accept the form, and wait until the first ad is loaded.
    engine::HeadlessWorld& StartWithAd() {
        Start();
        EXPECT_TRUE(Tap(kConsentAccept));
        EXPECT_TRUE(WaitUntil([] {
            auto* m = RewardedAdManager::instance;
            return m && m->rewardedAd && m->rewardedAd->CanShowAd();
        }));
        return *headless;
    }

    bool Tap(std::string_view path) {
        bool ok = headless->Tap(path);
        EXPECT_TRUE(ok) << headless->LastInputError();
        return ok;
    }
    bool WaitUntil(const std::function<bool()>& done, double seconds = 120) {
        return headless->FastForwardUntil(done, seconds);
    }
    bool Active(std::string_view path) {
        engine::GameObject* o = headless->Find(path);
        return o && o->activeInHierarchy();
    }
    std::string TextAt(std::string_view path) {
        auto* t = headless->Widget<engine::Text>(path);
        return t ? t->text : "<missing>";
    }
    bool Interactable(std::string_view path) {
        auto* b = headless->Widget<engine::Button>(path);
        return b && b->IsInteractable();
    }
    int32_t Gems() const { return prefs.GetInt("PlayerGem", 40); }
    int32_t Keys() const { return prefs.GetInt("PlayerKey", 4); }
    engine::FakeDeviceServices& Device() { return headless->Device(); }
    engine::LogCapture& Logs() { return headless->Logs(); }

    bool withAds = true;
    bool withConsent = true;
    enginetest::TempFolder folder;
    engine::MemoryPreferenceStore prefs;
    engine::AdServiceStandIn ads;
    engine::ConsentServiceStandIn consent;
    std::unique_ptr<engine::HeadlessWorld> headless;  // last: goes before the stand-ins
};

}  // namespace storetest
