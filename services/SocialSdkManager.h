#pragma once
// Starts the social network's SDK, reports the app's activation to it and logs the
// game's purchases there.
//
// One persistent manager; a later copy removes itself.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/AnalyticsEventLog.h"
#include "engine/platform/AnalyticsServices.h"

class SocialSdkManager : public engine::PersistentSingleton<SocialSdkManager> {
  public:
    static constexpr std::string_view duplicateMessage = "[IAPManager] already exsist, destory";

    // The SDK; when unset, the manager makes the local stand-in.
    engine::SocialSdk* socialSdk = nullptr;
    bool isSocialSdkInitialized = false;

    void InitCallback();
    // The SDK covers the game (false) or gives it back (true): the game stops meanwhile.
    void OnHideGame(bool isGameShown);
    // A purchase of `price` in `currency` (ISO code) of the product, when the SDK is up.
    void LogIAP(double price, std::string_view currency, std::string_view productId);

  protected:
    void Awake() override;
    void Update() override;
    // Its Update only writes out the lines of the frames before.
    engine::IdleUpdate WhenIdle() const override {
        return ownLog && ownLog->HasUnwritten() ? engine::IdleUpdate::Act
                                                : engine::IdleUpdate::Nothing;
    }

  private:
    std::unique_ptr<engine::SocialSdk> ownSdk;
    engine::AnalyticsEventLog* ownLog = nullptr;  // written once a frame
};
