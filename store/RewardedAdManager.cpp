/*
 * Takes a rewarded ad from the consent question to the payout. Start asks for consent, and
 * whichever way that ends, InitializeAdService starts the ad service, whose callback loads the
 * first ad. PlayAD shows the ad held, and its closed and failed handlers load the next one, so
 * loading and showing form a loop. Callbacks that need the manager hold a weak reference and test
 * it, since an answer can arrive after it is gone. The reward callback instead holds the token of
 * its showing and pays through a static method, so it does not need the manager at all.
 */
#include "store/RewardedAdManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "playerdata/MembershipManager.h"
#include "rewards/DailyMissionManager.h"
#include "store/GiftManager.h"
#include "story/StoryCommandManager.h"

using engine::LogError;
using engine::LogInfo;
using engine::LogWarning;

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

const char* StatusName(engine::ConsentStatus status) {
    switch (status) {
        case engine::ConsentStatus::Unknown:
            return "Unknown";
        case engine::ConsentStatus::NotRequired:
            return "NotRequired";
        case engine::ConsentStatus::Required:
            return "Required";
        case engine::ConsentStatus::Obtained:
            return "Obtained";
    }
    // Reached only by a value outside the enumerators. With no default label above, a compiler can
    // still warn when a new status is not handled.
    return "Unknown";
}

const char* StatusName(engine::PrivacyOptionsRequirementStatus status) {
    switch (status) {
        case engine::PrivacyOptionsRequirementStatus::Unknown:
            return "Unknown";
        case engine::PrivacyOptionsRequirementStatus::NotRequired:
            return "NotRequired";
        case engine::PrivacyOptionsRequirementStatus::Required:
            return "Required";
    }
    return "Unknown";
}

}  // namespace

// One ad on screen: who asked for it, and whether it has paid.
struct RewardedAdManager::ShowingToken {
    // Fixed when the showing starts. The member adCallbackID can change while the ad is on screen,
    // so the payout reads this copy.
    int32_t callbackID = 0;
    bool paid = false;
};

const std::vector<std::string>& RewardedAdManager::TestDeviceIds() {
    static const std::vector<std::string> ids = {"MOONLIT-TEST-DEVICE-A1",
                                                 "MOONLIT-TEST-DEVICE-B2"};
    return ids;
}

// OnAdLoaded raises adsRetryAttempt before asking, and the counter starts at 2, so the first
// failure waits 2^3 = 8 seconds, then 16, 32 and 64. From attempt 6 on the power stays at 6, so
// the wait stays at 64 seconds.
double RewardedAdManager::RetryDelaySeconds(int32_t attempt) {
    return std::pow(2.0, std::min(kMaxRetryPower, attempt));
}

// Looked up anew at each use and may be null, so callers test the result before using it.
engine::AdService* RewardedAdManager::Ads() const {
    return GetWorld().services.ads;
}

engine::ConsentService* RewardedAdManager::Consent() const {
    return GetWorld().services.consent;
}

// The token is set in PlayAD just before the ad is shown and dropped by the closed or failed
// handler.
bool RewardedAdManager::IsShowingAd() const {
    return showing != nullptr;
}

// ---------------------------------------------------------------- consent and start-up

void RewardedAdManager::Start() {
    engine::AdService* ads = Ads();
    if (!ads) {
        LogInfo("RewardedAdManager: no ad service on this device; rewarded ads are off");
        return;
    }
    // Set before any other call on the service, because the ad callbacks change members of this
    // class without a lock.
    ads->SetEventsOnMainThread(true);
    // The second value, first-party identifiers, stays off until the answer is known;
    // OnAdServiceStarted sends the configuration again with the real choice.
    ads->SetRequestConfiguration({TestDeviceIds(), false});
    engine::ConsentService* consent = Consent();
    if (!consent) {
        LogInfo("RewardedAdManager: no consent service; only limited ads are requested");
        InitializeAdService();
        return;
    }
    engine::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.consentDebugSettings.debugGeography = engine::DebugGeography::EEA;
    parameters.consentDebugSettings.testDeviceHashedIds = TestDeviceIds();
    engine::WeakRef<RewardedAdManager> self(this);
    consent->RequestConsentInfoUpdate(parameters, [self](std::optional<engine::ConsentError> e) {
        if (self) self->OnConsentInfoUpdated(std::move(e));
    });
}

void RewardedAdManager::OnConsentInfoUpdated(std::optional<engine::ConsentError> error) {
    LogInfo("RewardedAdManager: consent information update finished");
    // A failed update still starts the service. It does not force limited ads by itself:
    // ApplyConsent asks CanRequestAds and decides from that.
    if (error) {
        LogError("Consent information update failed: {}", error->message);
        InitializeAdService();
        return;
    }
    engine::ConsentService* consent = Consent();
    if (!consent) return InitializeAdService();
    LogInfo("Consent information update succeeded.");
    LogInfo("Consent form available: {}", TrueFalse(consent->IsConsentFormAvailable()));
    LogInfo("Privacy options requirement: {}",
            StatusName(consent->GetPrivacyOptionsRequirementStatus()));
    LogInfo("Consent status: {}", StatusName(consent->GetConsentStatus()));
    engine::WeakRef<RewardedAdManager> self(this);
    consent->LoadAndShowConsentFormIfRequired([self](std::optional<engine::ConsentError> e) {
        if (self) self->OnConsentFormDismissed(std::move(e));
    });
}

void RewardedAdManager::OnConsentFormDismissed(std::optional<engine::ConsentError> error) {
    // An error here is only logged. The warning below changes nothing either; limited mode is set
    // by ApplyConsent, which InitializeAdService calls.
    if (error) LogError("Error loading/showing consent form: {}", error->message);
    engine::ConsentService* consent = Consent();
    if (!consent || !consent->CanRequestAds())
        LogWarning("Consent declined or unavailable. Initializing for Limited Ads.");
    InitializeAdService();
}

void RewardedAdManager::ApplyConsent() {
    engine::ConsentService* consent = Consent();
    // The mediated networks hear the player's own answer; no answer counts as none.
    const bool consented = consent && consent->CanRequestAds();
    // Written even when there is no ad service. LoadRewardedAd copies this flag into each request,
    // so a change counts from the next load, not for an ad already held.
    limitedAds = !consented;
    if (engine::AdService* ads = Ads()) {
        ads->SetConsentMetaData("gdpr.consent", consented);
        ads->SetConsentMetaData("privacy.consent", consented);
    }
}

void RewardedAdManager::InitializeAdService() {
    if (adServiceInitialized) return;
    // Set before the service answers, so a second call while Initialize is still running cannot
    // start it twice.
    adServiceInitialized = true;
    engine::AdService* ads = Ads();
    if (!ads) return;
    LogInfo("RewardedAdManager: starting the ad service");
    // Must come before Initialize, so that the networks already have the consent values when their
    // adapters start.
    ApplyConsent();
    engine::WeakRef<RewardedAdManager> self(this);
    ads->Initialize([self](const std::vector<engine::AdapterStatus>& adapters) {
        if (self) self->OnAdServiceStarted(adapters);
    });
}

void RewardedAdManager::OnAdServiceStarted(const std::vector<engine::AdapterStatus>& adapters) {
    // An adapter that is not ready is only logged; loading goes ahead with the others.
    for (const auto& adapter : adapters) {
        if (!adapter.ready)
            LogInfo("Adapter: {} not ready.", adapter.name);
        else
            LogInfo("Adapter: {} is initialized.", adapter.name);
    }
    if (engine::AdService* ads = Ads())
        // First-party identifiers personalise too: only with the player's consent.
        ads->SetRequestConfiguration({TestDeviceIds(), !limitedAds});
    // The first load waits for this callback, when the service has started and both consent and
    // configuration are set.
    LoadRewardedAd();
}

void RewardedAdManager::ShowPrivacyOptions() {
    engine::ConsentService* consent = Consent();
    if (!consent) {
        LogInfo("RewardedAdManager: no consent service; there are no privacy options to show");
        return;
    }
    engine::WeakRef<RewardedAdManager> self(this);
    consent->ShowPrivacyOptionsForm([self](std::optional<engine::ConsentError> error) {
        if (!self) return;
        if (error) {
            LogError("Error loading/showing consent form: {}", error->message);
            return;
        }
        // Read before ApplyConsent overwrites it; comparing old and new avoids throwing away a
        // good ad when the answer did not change. While an ad is showing no load starts here,
        // because loading destroys the ad held; the closed handler loads the next one with the new
        // flag anyway.
        const bool wasLimited = self->limitedAds;
        self->ApplyConsent();
        // The ad held was chosen under the old answer; a new one follows the new one.
        if (self->adServiceInitialized && wasLimited != self->limitedAds && !self->showing)
            self->LoadRewardedAd();
    });
}

// ---------------------------------------------------------------- loading

void RewardedAdManager::LoadRewardedAd() {
    engine::AdService* ads = Ads();
    if (!ads) return;
    // A load asked for now replaces a retry that is still waiting.
    StopRoutine(retry);
    retry = {};
    // The old ad goes before the new request starts, so until the load succeeds there is no ad to
    // show and PlayAD answers false to non-members.
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    LogInfo("Loading the rewarded ad.");
    engine::AdRequest request;
    request.keywords = {std::string(kTargetingKeyword)};
    request.limitedAds = limitedAds;
    // Each load carries its own number. If load 4 starts while load 3 is still pending, the result
    // of 3 arrives with a number other than loadsStarted and is thrown away.
    const int64_t load = ++loadsStarted;
    engine::WeakRef<RewardedAdManager> self(this);
    ads->LoadRewardedAd(
        adUnitId, request,
        [self, load](std::shared_ptr<engine::RewardedAd> ad, std::optional<engine::AdError> error) {
            // With the manager gone nobody would own the ad that was just delivered, so it is
            // destroyed here.
            if (self)
                self->OnAdLoaded(load, std::move(ad), std::move(error));
            else if (ad)
                ad->Destroy();
        });
}

void RewardedAdManager::OnAdLoaded(int64_t load, std::shared_ptr<engine::RewardedAd> ad,
                                   std::optional<engine::AdError> error) {
    // Checked before anything else, so a late failure of an older load neither raises the attempt
    // count nor plans a second retry beside the current load.
    if (load != loadsStarted) {
        // An older load than the one now running: the newer one decides.
        if (ad) ad->Destroy();
        return;
    }
    // An ad that comes together with an error counts as a failure and is destroyed below.
    if (ad && !error) {
        LogInfo("Rewarded ad loaded with response : {}", ad->ResponseInfo());
        // Only a success resets the counter, so failures in a row keep lengthening the wait.
        adsRetryAttempt = kFirstRetryAttempt;
        rewardedAd = ad;
        RegisterEventHandlers(ad);
        return;
    }
    if (ad) ad->Destroy();
    LogError("Rewarded ad failed to load an ad with error : {}",
             error ? error->ToString() : std::string("no ad and no error"));
    ++adsRetryAttempt;
    const double delay = RetryDelaySeconds(adsRetryAttempt);
    LogInfo("No Fill. Retrying in {0} seconds (Attempt #{1})", delay, adsRetryAttempt);
    // The handle is kept so that LoadRewardedAd can cancel this wait when another load is asked
    // for first.
    retry = StartRoutine(IERetryLoad(delay));
}

engine::Routine RewardedAdManager::IERetryLoad(double seconds) {
    co_await engine::WaitRealSeconds(seconds);
    // Cleared before the call, because LoadRewardedAd stops whatever routine the handle names, and
    // that would be this one while it is still running.
    retry = {};
    LoadRewardedAd();
}

// The handlers sit on the ad itself, so each newly loaded ad has to be registered before it is
// shown; without them showing would never be cleared and no next ad would load.
void RewardedAdManager::RegisterEventHandlers(const std::shared_ptr<engine::RewardedAd>& ad) {
    engine::WeakRef<RewardedAdManager> self(this);
    ad->onAdFullScreenContentClosed = [self] {
        if (!self) return;
        // The reward callback has its own reference to the token, so dropping this one does not
        // lose the caller or the paid mark.
        self->showing.reset();
        self->LoadRewardedAd();
    };
    ad->onAdFullScreenContentFailed = [self](const engine::AdError& error) {
        if (!self) return;
        LogWarning("RewardedAdManager: the rewarded ad could not be shown: {}", error.message);
        // Moving the token out empties showing before the reload and still leaves the callback
        // number for the notice. A showing that has already paid gets no notice.
        const auto failed = std::move(self->showing);
        self->LoadRewardedAd();
        // PlayAD answered true for it; the caller tells the player there was no ad after all.
        if (failed && !failed->paid) NotifyNoAd(failed->callbackID);
    };
}

// ---------------------------------------------------------------- showing

bool RewardedAdManager::PlayAD(int32_t _adCallbackID) {
    // Kept for FinishADEarnReward, which the member branch calls at once. It is overwritten even
    // when the call is refused, so an ad on screen must not rely on it.
    adCallbackID = _adCallbackID;
    bool result = false;
    // Tested first, so a member is paid at once even when no ad is loaded.
    if (MembershipManager::instance && MembershipManager::instance->ReadMembershipActive()) {
        FinishADEarnReward();
        result = true;
    } else if (showing) {
        // The ad on screen keeps paying the caller that started it.
        LogInfo("RewardedAdManager: an ad is already on screen");
    } else if (rewardedAd && rewardedAd->CanShowAd()) {
        // A new token for each showing, stored before Show is called, so that a handler called
        // from within Show already finds it.
        auto token = std::make_shared<ShowingToken>();
        token->callbackID = _adCallbackID;
        showing = token;
        rewardedAd->Show([token](const engine::AdReward&) {
            if (token->paid) {
                LogWarning("RewardedAdManager: the ad reported its reward again; it was paid once");
                return;
            }
            // Marked before paying, so a reward reported again during the payout is refused too.
            token->paid = true;
            PayReward(token->callbackID);
        });
        result = true;
    }
    if (DailyMissionManager::instance)
        DailyMissionManager::instance->TriggerMission(DailyMissionManager::kMissionRewardedAd);
    return result;
}

void RewardedAdManager::FinishADEarnReward() {
    PayReward(adCallbackID);
}

// For each known caller the live screen pays if there is one; otherwise the static payment does,
// so closing the screen during an ad does not cost the player the reward.
void RewardedAdManager::PayReward(int32_t callbackID) {
    switch (callbackID) {
        case kGemGift:
            if (GiftManager::instance)
                GiftManager::instance->ADCallBackGemADReward();
            else
                GiftManager::PayAdGift(GiftManager::AdGift::Gem);
            return;
        case kKeyGift:
            if (GiftManager::instance)
                GiftManager::instance->ADCallBackKeyADReward();
            else
                GiftManager::PayAdGift(GiftManager::AdGift::Key);
            return;
        case kChapterEndBonus:
            if (StoryCommandManager::instance)
                StoryCommandManager::instance->ADCallBackFinishChapterGemADReward();
            else
                StoryCommandManager::PayChapterEndBonus();
            return;
        default:
            LogWarning("RewardedAdManager: callback {} has no reward", callbackID);
    }
}

// Unlike PayReward this has no fallback: with the caller's screen gone there is nowhere to show
// the notice.
void RewardedAdManager::NotifyNoAd(int32_t callbackID) {
    if ((callbackID == kGemGift || callbackID == kKeyGift) && GiftManager::instance)
        GiftManager::instance->ADShowNoAdNow();
    if (callbackID == kChapterEndBonus && StoryCommandManager::instance)
        StoryCommandManager::instance->ShowBonusNoAdNotice();
}

// ---------------------------------------------------------------- inspector

void RewardedAdManager::OnClickOpenInspector() {
    engine::AdService* ads = Ads();
    if (!ads) {
        LogError("Inspector failed: this build has no ad service");
        return;
    }
    // The callback captures nothing, so it may arrive after the manager is gone.
    ads->OpenAdInspector([](std::optional<engine::AdError> error) {
        if (error)
            LogError("Inspector failed: {}", error->message);
        else
            LogInfo("Inspector opened!");
    });
}

void RewardedAdManager::OnDestroy() {
    // Covers only the ad held now. An ad from a load still under way is destroyed by that load's
    // own callback.
    if (rewardedAd) rewardedAd->Destroy();
}
