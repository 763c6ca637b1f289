#pragma once
// The library's gift page: two rewarded-ad gifts (3 gems, 1 key) that cool down for 30
// minutes after each payment, four one-time gifts (rating the game, and a visit to each
// of the game's three social pages: 10 gems each), and a shortcut to the daily login
// calendar.
//
// Each ad gift's look (ready, or cooling down with an "mm:ss" countdown) is worked out
// every frame from when it was last paid, which is stored, so a restart keeps the
// cooldown. A last paid time that does not read counts as long ago (ready); one in the
// future (the clock was set back) counts as now, so the cooldown starts again rather
// than lasting until the clock catches up.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "playerdata/DateText.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class GiftManager : public engine::SceneSingleton<GiftManager> {
  public:
    using TimeSpan = std::chrono::system_clock::duration;
    enum class AdGift { Gem, Key };

    // Settings: the game's pages on a microblog, a social network and a photo-sharing
    // network.
    static constexpr std::string_view kTwitterUrl = "https://twitter.com/MoonlitStoriesApp";
    static constexpr std::string_view kFacebookUrl = "https://www.facebook.com/MoonlitStoriesApp";
    static constexpr std::string_view kInstagramUrl = "https://www.instagram.com/moonlitstoriesapp";
    // "market://details?id=" and the application identifier.
    static std::string StorePageUrl();
    // `remaining` as the countdown shows it: two-digit minutes and seconds ("29:59").
    static std::string FormatCoolDown(TimeSpan remaining);

    // Editor fields.
    engine::GameObject* giftPanel = nullptr;
    engine::GameObject* rateUsReward = nullptr;
    engine::GameObject* rateUsComplete = nullptr;
    engine::GameObject* twitterUsReward = nullptr;
    engine::GameObject* twitterUsComplete = nullptr;
    engine::GameObject* facebookUsReward = nullptr;
    engine::GameObject* facebookUsComplete = nullptr;
    engine::GameObject* instagramUsReward = nullptr;
    engine::GameObject* instagramUsComplete = nullptr;
    engine::GameObject* gemADReward = nullptr;
    engine::GameObject* gemADCoolDown = nullptr;
    engine::Text* gemADCoolDownText = nullptr;
    engine::Button* gemADButton = nullptr;
    engine::GameObject* keyADReward = nullptr;
    engine::GameObject* keyADCoolDown = nullptr;
    engine::Text* keyADCoolDownText = nullptr;
    engine::Button* keyADButton = nullptr;
    engine::GameObject* noADToastObj = nullptr;

    DateTimePoint gemLastTime{};
    DateTimePoint keyLastTime{};
    TimeSpan gemLastTimeSpan{};
    TimeSpan keyLastTimeSpan{};
    TimeSpan displayCoolDownTimeSpan = std::chrono::minutes(30);
    int32_t adCoolDownDuration = 30;  // minutes
    bool gemADShowingAvaliable = true;
    bool keyADShowingAvaliable = true;
    bool noADToastShowing = false;

    void EnableGiftPanel(bool _stat);
    // Reward badge or done mark of each one-time gift, from its stored flag.
    void LoadOneTimeRewardStatus();
    // The last paid times from their records ("" or unreadable: a day ago, so ready).
    void LoadADRewardStatus();
    void ButtonGemAD();
    void ButtonKeyAD();
    // The reward routines of the ad gifts (called by RewardedAdManager).
    void ADCallBackGemADReward();
    void ADCallBackKeyADReward();
    // The "no ad right now" toast for two seconds (once at a time).
    void ADShowNoAdNow();
    void ButtonRateUs();
    void ButtonTwitterUs();
    void ButtonFacebookUs();
    void ButtonInstagramUs();
    void ButtonDailyLoginBonus();

    // Pays an ad gift and stores when (the part of the reward routines that needs no
    // page; the ad manager uses it alone when the page is gone). Answers the time paid.
    static DateTimePoint PayAdGift(AdGift gift);

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct AdGiftLook;
    void UpdateAdGift(const AdGiftLook& look);
    void OneTimeGift(bool done, void (*markDone)(), std::string_view url);
    void OpenUrl(std::string_view url) const;
    engine::Routine IENoADToast();
};
