/*
 * Runs the gift page by comparing stored records with the clock and the done flags. Awake loads
 * both, then Update works out the look of each ad gift from its last paid time. An ad button only
 * asks for an ad; payment arrives later through the callbacks, which store the time and set the
 * field Update reads. One-time gifts pay on the press itself, mark their flag and then open their
 * page. The gem and key gifts share UpdateAdGift and PayAdGift, so a rule changed there applies to
 * both.
 */
#include "store/GiftManager.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/DateTimeManager.h"
#include "playerdata/ParticlePlayer.h"
#include "playerdata/PlayerPrefManager.h"
#include "rewards/DailyLoginRewardManager.h"
#include "store/RewardedAdManager.h"

using engine::LogInfo;
using engine::LogWarning;

namespace {

constexpr int32_t kGemAdGems = 3;
// The number handed to the particle effect is separate from the amount paid: a gem ad pays 3 gems
// but passes 5 to the effect.
constexpr int32_t kGemAdEffect = 5;
constexpr int32_t kKeyAdKeys = 1;
constexpr int32_t kKeyAdEffect = 1;
constexpr int32_t kOneTimeGems = 10;
constexpr int32_t kOneTimeEffect = 10;
constexpr double kToastSeconds = 2;

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// The stored last paid time; "" or a text that does not read is a day ago (ready).
DateTimePoint ReadLastPaid(const std::string& text) {
    if (auto t = DateTimeManager::ParseDate(text)) return *t;
    // 24 hours is 1440 minutes, well over the default cooldown of 30, so the gift shows as ready
    // at once.
    return DateTimeManager::Now() - std::chrono::hours(24);
}

}  // namespace

// One ad gift's fields, so gems and keys share one rule.
struct GiftManager::AdGiftLook {
    const char* name;
    // These references point into the manager's own fields, so what UpdateAdGift writes through
    // them lasts after this temporary bundle is gone.
    DateTimePoint& lastTime;
    TimeSpan& lastTimeSpan;
    bool& showingAvailable;
    engine::GameObject* reward;
    engine::GameObject* coolDown;
    engine::Text* coolDownText;
    engine::Button* button;
    // The setter for this gift's stored time, either the gem or the key one, so that a corrected
    // time goes to the right record.
    void (PlayerPrefManager::*store)(std::string_view);
};

// Static, so it finds the device through the current world. Without one the result ends right
// after "id=".
std::string GiftManager::StorePageUrl() {
    engine::World* world = engine::World::CurrentOrNull();
    engine::DeviceServices* device = world ? world->services.device : nullptr;
    return "market://details?id=" + (device ? device->ApplicationIdentifier() : std::string());
}

std::string GiftManager::FormatCoolDown(TimeSpan remaining) {
    // Like a time span's "mm\:ss": the minutes and seconds parts, whole, no sign.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    // The sign is dropped, so 5 seconds past the end shows as "00:05".
    const long long whole = seconds < 0 ? -seconds : seconds;
    // Whole hours are dropped from the minutes part: 3725 seconds is 62 minutes and 5 seconds and
    // shows as "02:05".
    return fmt::format("{:02}:{:02}", (whole / 60) % 60, whole % 60);
}

void GiftManager::Awake() {
    LoadOneTimeRewardStatus();
    LoadADRewardStatus();
}

void GiftManager::EnableGiftPanel(bool _stat) {
    SetActive(giftPanel, _stat);
}

void GiftManager::LoadOneTimeRewardStatus() {
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    if (!prefs) return;
    // Reward and done mark get opposite states from one flag, so the two never show together.
    auto show = [](engine::GameObject* reward, engine::GameObject* complete, bool done) {
        SetActive(reward, !done);
        SetActive(complete, done);
    };
    show(rateUsReward, rateUsComplete, prefs->ReadGiftRateUsDone());
    show(twitterUsReward, twitterUsComplete, prefs->ReadGiftTwitterUsDone());
    show(facebookUsReward, facebookUsComplete, prefs->ReadGiftFacebookUsDone());
    show(instagramUsReward, instagramUsComplete, prefs->ReadGiftInstagramUsDone());
}

// Without the preferences both gifts read as last paid a day ago and are ready.
void GiftManager::LoadADRewardStatus() {
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    gemLastTime = ReadLastPaid(prefs ? prefs->ReadLastGemADDateTime() : "");
    keyLastTime = ReadLastPaid(prefs ? prefs->ReadLastKeyADDateTime() : "");
}

// ---------------------------------------------------------------- ad gifts

void GiftManager::Update() {
    UpdateAdGift({"gem", gemLastTime, gemLastTimeSpan, gemADShowingAvaliable, gemADReward,
                  gemADCoolDown, gemADCoolDownText, gemADButton,
                  &PlayerPrefManager::SetLastGemADDateTime});
    UpdateAdGift({"key", keyLastTime, keyLastTimeSpan, keyADShowingAvaliable, keyADReward,
                  keyADCoolDown, keyADCoolDownText, keyADButton,
                  &PlayerPrefManager::SetLastKeyADDateTime});
}

// Moves one gift between ready and cooling down. The shown state is switched only when it differs
// from showingAvailable, while the countdown text is written on every cooling frame.
void GiftManager::UpdateAdGift(const AdGiftLook& look) {
    const DateTimePoint now = DateTimeManager::Now();
    if (look.lastTime > now) {
        // The clock was set back: the cooldown starts again from now instead of
        // lasting until the clock is past the old time again.
        LogInfo(
            "GiftManager: the {} ad gift was last paid after now (the clock was set back); "
            "its cooldown starts again",
            look.name);
        // The corrected time is stored as well; otherwise a restart would load the future time
        // again and begin another cooldown.
        look.lastTime = now;
        if (PlayerPrefManager::instance)
            (PlayerPrefManager::instance->*look.store)(DateTimeManager::FormatDate(now));
    }
    // After the correction above, this span cannot be negative.
    look.lastTimeSpan = now - look.lastTime;
    const double minutes = std::chrono::duration<double, std::ratio<60>>(look.lastTimeSpan).count();
    // The comparison is strict, so at exactly 30 minutes the gift is still cooling down and shows
    // "00:00".
    if (minutes > adCoolDownDuration) {
        // The flag starts out true, so a gift that is ready on the first frame keeps the look the
        // scene was set up with.
        if (!look.showingAvailable) {
            SetActive(look.reward, true);
            SetActive(look.coolDown, false);
            if (look.button) look.button->interactable = true;
            look.showingAvailable = true;
        }
        return;
    }
    if (look.showingAvailable) {
        SetActive(look.reward, false);
        SetActive(look.coolDown, true);
        if (look.button) look.button->interactable = false;
        look.showingAvailable = false;
    }
    // The countdown uses displayCoolDownTimeSpan, while readiness uses adCoolDownDuration, so
    // change the two together. With both at 30 minutes, a gift paid 10 minutes ago shows "20:00".
    if (look.coolDownText)
        look.coolDownText->text = FormatCoolDown(displayCoolDownTimeSpan - look.lastTimeSpan);
}

void GiftManager::ButtonGemAD() {
    // A missing ad manager and an ad that does not start both end in the toast. Nothing is paid
    // here in either case.
    if (!RewardedAdManager::instance ||
        !RewardedAdManager::instance->PlayAD(RewardedAdManager::kGemGift))
        ADShowNoAdNow();
}

void GiftManager::ButtonKeyAD() {
    if (!RewardedAdManager::instance ||
        !RewardedAdManager::instance->PlayAD(RewardedAdManager::kKeyGift))
        ADShowNoAdNow();
}

// Static, so it can touch no page field; the caller that has a page must keep the returned time
// itself.
DateTimePoint GiftManager::PayAdGift(AdGift gift) {
    const bool gem = gift == AdGift::Gem;
    if (DataInventory::instance) {
        if (gem)
            DataInventory::instance->AddGem(kGemAdGems);
        else
            DataInventory::instance->AddKey(kKeyAdKeys);
    } else {
        LogWarning("GiftManager: no wallet, the {} ad gift is not paid", gem ? "gem" : "key");
    }
    if (ParticlePlayer::instance) {
        if (gem)
            ParticlePlayer::instance->PlayGemEffect(kGemAdEffect);
        else
            ParticlePlayer::instance->PlayKeyEffect(kKeyAdEffect);
    }
    // One clock reading serves both the record and the returned time, so the page and the stored
    // value start from the same moment.
    const DateTimePoint now = DateTimeManager::Now();
    if (PlayerPrefManager* prefs = PlayerPrefManager::instance) {
        const std::string text = DateTimeManager::FormatDate(now);
        if (gem)
            prefs->SetLastGemADDateTime(text);
        else
            prefs->SetLastKeyADDateTime(text);
    }
    return now;
}

void GiftManager::ADCallBackGemADReward() {
    // Keeping the returned time is what makes the next Update switch to the cooldown; the stored
    // record alone is read only when the records are loaded.
    gemLastTime = PayAdGift(AdGift::Gem);
}

void GiftManager::ADCallBackKeyADReward() {
    keyLastTime = PayAdGift(AdGift::Key);
}

void GiftManager::ADShowNoAdNow() {
    // Presses made while the toast is up are ignored, so they neither stack routines nor extend
    // it.
    if (noADToastShowing) return;
    StartRoutine(IENoADToast());
}

engine::Routine GiftManager::IENoADToast() {
    noADToastShowing = true;
    SetActive(noADToastObj, true);
    co_await engine::WaitSeconds(kToastSeconds);
    SetActive(noADToastObj, false);
    // Cleared only after the toast is hidden, which lets the next request show it again.
    noADToastShowing = false;
}

// ---------------------------------------------------------------- one-time gifts

void GiftManager::OneTimeGift(bool done, void (*markDone)(), std::string_view url) {
    if (!done) {
        if (DataInventory::instance) DataInventory::instance->AddGem(kOneTimeGems);
        if (ParticlePlayer::instance) ParticlePlayer::instance->PlayGemEffect(kOneTimeEffect);
        // The flag is set before the reload, because LoadOneTimeRewardStatus reads it back to swap
        // the reward for the done mark.
        markDone();
        LoadOneTimeRewardStatus();
    }
    // The page opens on every press, including those after the gift has been paid.
    OpenUrl(url);
}

void GiftManager::ButtonRateUs() {
    auto* prefs = PlayerPrefManager::instance;
    // Without the preferences the gift could not be marked as done, so the press neither pays nor
    // opens the page. The other one-time buttons keep the same rule.
    if (!prefs) return;
    // markDone is a plain function pointer, so the lambda can capture nothing and looks the
    // instance up again.
    OneTimeGift(
        prefs->ReadGiftRateUsDone(), [] { PlayerPrefManager::instance->GiftRateUsDone(); },
        StorePageUrl());
}

void GiftManager::ButtonTwitterUs() {
    auto* prefs = PlayerPrefManager::instance;
    if (!prefs) return;
    OneTimeGift(
        prefs->ReadGiftTwitterUsDone(), [] { PlayerPrefManager::instance->GiftTwitterUsDone(); },
        kTwitterUrl);
}

void GiftManager::ButtonFacebookUs() {
    auto* prefs = PlayerPrefManager::instance;
    if (!prefs) return;
    OneTimeGift(
        prefs->ReadGiftFacebookUsDone(), [] { PlayerPrefManager::instance->GiftFacebookUsDone(); },
        kFacebookUrl);
}

void GiftManager::ButtonInstagramUs() {
    auto* prefs = PlayerPrefManager::instance;
    if (!prefs) return;
    OneTimeGift(
        prefs->ReadGiftInstagramUsDone(),
        [] { PlayerPrefManager::instance->GiftInstagramUsDone(); }, kInstagramUrl);
}

void GiftManager::OpenUrl(std::string_view url) const {
    engine::DeviceServices* device = GetWorld().services.device;
    if (!device) {
        LogWarning("GiftManager: no device services to open {}", url);
        return;
    }
    device->OpenURL(url);
}

void GiftManager::ButtonDailyLoginBonus() {
    if (DailyLoginRewardManager::instance)
        DailyLoginRewardManager::instance->EnableDailyLoginPanel(true);
    else
        LogWarning("GiftManager: no daily login calendar in this scene");
}
