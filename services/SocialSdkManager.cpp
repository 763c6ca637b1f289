/*
 * Awake takes the SDK it was given or makes a local one and starts it; InitCallback then sets the
 * flag LogIAP waits for, and Update flushes the log that only a local SDK has.
 */
#include "services/SocialSdkManager.h"

#include "engine/core/WeakRef.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsLocalServices.h"
#include "playerdata/DateTimeManager.h"

void SocialSdkManager::Awake() {
    if (!socialSdk) {
        auto local = std::make_unique<engine::SocialSdkLocal>(
            GetWorld().services.data, [] { return DateTimeManager::Now(); });
        // Points into the object that ownSdk keeps alive. With an SDK set from outside it stays
        // null, and Update does nothing.
        ownLog = &local->Log();
        socialSdk = local.get();
        ownSdk = std::move(local);
    }
    if (socialSdk->IsInitialized()) {
        socialSdk->ActivateApp();
        return;
    }
    // Weak, because the SDK may call back after this manager is gone.
    engine::WeakRef<SocialSdkManager> self(this);
    socialSdk->Init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool shown) {
            if (self) self->OnHideGame(shown);
        });
}

void SocialSdkManager::InitCallback() {
    if (!socialSdk || !socialSdk->IsInitialized()) {
        engine::LogError("SocialSdkManager: the social SDK failed to initialize");
        return;
    }
    socialSdk->ActivateApp();
    isSocialSdkInitialized = true;
}

void SocialSdkManager::OnHideGame(bool isGameShown) {
    GetWorld().clock.timeScale = isGameShown ? 1.0f : 0.0f;
}

void SocialSdkManager::LogIAP(double price, std::string_view currency, std::string_view productId) {
    // A purchase made before InitCallback has succeeded is dropped, not kept for later.
    if (!isSocialSdkInitialized || !socialSdk) return;
    socialSdk->LogPurchase(price, std::string(currency),
                           {{"content_id", std::string(productId)}, {"num_items", int64_t{1}}});
    engine::LogInfo("SocialSdkManager: purchase logged: {} {} {}", productId, currency, price);
}

void SocialSdkManager::Update() {
    if (ownLog) ownLog->Flush();
}
