#pragma once
// Rewarded advertisements for the whole game: asks the player for advertising consent,
// starts the ad service, keeps one rewarded ad loaded (reloading after every showing
// and retrying failed loads with a growing delay), shows it when a caller asks, and
// hands the reward to that caller. Members get the reward without an ad.
//
// Callers and their callback numbers:
//   0  the gem ad gift (GiftManager.ButtonGemAD)      -> GiftManager.ADCallBackGemADReward
//   1  the key ad gift (GiftManager.ButtonKeyAD)      -> GiftManager.ADCallBackKeyADReward
//   2  the chapter-end bonus (StoryCommandManager)    -> ADCallBackFinishChapterGemADReward
// Any other number gives nothing.
//
// A showing pays once, to the caller that started it, whatever PlayAD is asked in the
// meantime and however often the service reports the reward.
//
// The consent the player gave is what the ad service and its mediated networks are
// told: without it they get "no consent" and only limited (non-personalised) ads are
// requested.
//
// Works without the platform services too (a tool, a test world): with no ad service
// the ads are off and only members are rewarded.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/platform/AdService.h"
#include "engine/platform/ConsentService.h"

class RewardedAdManager : public engine::PersistentSingleton<RewardedAdManager> {
  public:
    enum Callback : int32_t { kGemGift = 0, kKeyGift = 1, kChapterEndBonus = 2 };

    // Settings.
    static constexpr std::string_view kAdUnitId = "moonlit-stories-rewarded-main";
    static const std::vector<std::string>& TestDeviceIds();
    static constexpr std::string_view kTargetingKeyword = "romance-stories";
    // The start value of adsRetryAttempt and the largest power of the back-off.
    static constexpr int32_t kFirstRetryAttempt = 2;
    static constexpr int32_t kMaxRetryPower = 6;

    std::shared_ptr<engine::RewardedAd> rewardedAd;
    std::string adUnitId{kAdUnitId};
    int32_t adCallbackID = 0;
    int32_t adsRetryAttempt = kFirstRetryAttempt;
    bool adServiceInitialized = false;

    // True when the reward was handed over at once (a member) or an ad started
    // showing; false when no ad is ready (the caller shows its own notice).
    bool PlayAD(int32_t _adCallbackID);
    // Drops the current ad and loads a new one.
    void LoadRewardedAd();
    // Reloads after the ad was closed or could not show.
    void RegisterEventHandlers(const std::shared_ptr<engine::RewardedAd>& ad);
    // Runs the reward routine of adCallbackID.
    void FinishADEarnReward();
    // Starts the ad service once; later calls do nothing.
    void InitializeAdService();
    // The ad service's diagnostics screen (from the debug console).
    void OnClickOpenInspector();
    // Shows the consent form again so the player can change the answer (the settings
    // screen's privacy options); the ad service is then told the new answer.
    void ShowPrivacyOptions();

    // The delay before retrying after the load that made adsRetryAttempt `attempt`:
    // 2 to the power min(6, attempt) seconds.
    static double RetryDelaySeconds(int32_t attempt);
    // Whether ads are requested as limited ads (the player did not consent).
    bool LimitedAds() const { return limitedAds; }
    // An ad is on screen for a caller.
    bool IsShowingAd() const;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    struct ShowingToken;
    void OnConsentInfoUpdated(std::optional<engine::ConsentError> error);
    void OnConsentFormDismissed(std::optional<engine::ConsentError> error);
    void OnAdServiceStarted(const std::vector<engine::AdapterStatus>& adapters);
    void OnAdLoaded(int64_t load, std::shared_ptr<engine::RewardedAd> ad,
                    std::optional<engine::AdError> error);
    // Tells the ad service what the player consented to.
    void ApplyConsent();
    // Pays the caller of `callbackID` (the routines of the table above), also when
    // that caller's screen is gone.
    static void PayReward(int32_t callbackID);
    // The caller's notice that there was no ad to watch after all.
    static void NotifyNoAd(int32_t callbackID);
    engine::Routine IERetryLoad(double seconds);
    engine::AdService* Ads() const;
    engine::ConsentService* Consent() const;

    bool limitedAds = true;
    int64_t loadsStarted = 0;  // a result of an older load than this is dropped
    engine::RoutineHandle retry;
    std::shared_ptr<ShowingToken> showing;
};
