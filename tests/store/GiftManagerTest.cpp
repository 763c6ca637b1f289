// The gift page on a headless world with the device clock: the ad gifts' cooldowns
// and countdowns, the one-time gifts, and the no-ad toast.
#include <gtest/gtest.h>

#include "playerdata/DateTimeManager.h"
#include "tests/store/AdsTestWorld.h"

namespace storetest {
namespace {

using namespace std::chrono_literals;

// The world with the player's consent given on an earlier start (no form).
struct GiftWorld : AdsTestWorld {
    GiftWorld() { consent.Controls().earlierAnswer = engine::ConsentChoice{true, true}; }
    // Stores when the gem gift was paid, as the game writes it.
    void PaidGemAgo(std::chrono::system_clock::duration ago) {
        // The stored time is taken from the device's clock, the one Advance() moves and the
        // countdown follows. A negative `ago` stores a time still to come.
        World();
        prefs.SetString("gemADLastTime", DateTimeManager::FormatDate(Device().Now() - ago));
    }
    bool GemReady() { return Active("Canvas/Gifts/GemAd/Ready"); }
    // Folds the card's two states into one string, so a single comparison tells a card still
    // cooling at "00:00" from one that is ready.
    std::string GemCountdown() {
        return Active("Canvas/Gifts/GemAd/CoolDown") ? TextAt("Canvas/Gifts/GemAd/CoolDown/Time")
                                                     : "ready";
    }
};

TEST(GiftManagerTest, TheCountdownRunsFromThirtyMinutesAndExactlyThirtyIsStillCooling) {
    // The text is 30 minutes less the time passed: 29:59 passed leaves 00:01. At exactly 30:00
    // nothing is left, yet the card opens a second later. 24h gives the same time of day on
    // another date, so a comparison that dropped the date would show 30:00.
    const std::pair<std::chrono::seconds, const char*> cases[] = {
        {0s, "30:00"},    {1s, "29:59"},         {29min + 59s, "00:01"},
        {30min, "00:00"}, {30min + 1s, "ready"}, {24h, "ready"},
    };
    for (auto [ago, expected] : cases) {
        SCOPED_TRACE(ago.count());
        GiftWorld w;
        w.PaidGemAgo(ago);
        w.Start();
        EXPECT_EQ(w.GemCountdown(), expected);
        EXPECT_EQ(w.Interactable(kGemCard), std::string(expected) == "ready");
        EXPECT_TRUE(w.Active("Canvas/Gifts/KeyAd/Ready")) << "the key gift has its own time";
    }
}

TEST(GiftManagerTest, AWatchedGemAdPaysThreeGemsAndCoolsDownUntilThirtyMinutesHavePassed) {
    GiftWorld w;
    w.Start();
    // The tap needs an ad already held; without one it would end in the no-ad toast.
    ASSERT_TRUE(w.WaitUntil([] { return RewardedAdManager::instance->rewardedAd != nullptr; }));
    EXPECT_TRUE(w.GemReady());
    w.Tap(kGemCard);
    w.headless->StepSeconds(5.1);
    w.Tap(kAdClose);
    w.headless->Step();
    EXPECT_EQ(w.Gems(), 43);
    EXPECT_EQ(w.GemCountdown(), "30:00");
    EXPECT_FALSE(w.Interactable(kGemCard));
    EXPECT_TRUE(w.Active("Canvas/Gifts/KeyAd/Ready"));
    EXPECT_EQ(w.prefs.GetString("gemADLastTime"), DateTimeManager::FormatDate(w.Device().Now()));

    // The advances add up to 1 s, then 30:00, then 30:01 after the payment. Each is followed by a
    // step, in which the page reads the clock again.
    w.Device().Advance(1s);
    w.headless->Step();
    EXPECT_EQ(w.GemCountdown(), "29:59");
    w.Device().Advance(29min + 59s);
    w.headless->Step();
    EXPECT_EQ(w.GemCountdown(), "00:00");
    w.Device().Advance(1s);
    w.headless->Step();
    EXPECT_EQ(w.GemCountdown(), "ready");
    EXPECT_TRUE(w.Interactable(kGemCard));

    // The cooldown is kept across a restart of the page.
    w.Device().Advance(-10min);  // back to 20:01 after the payment
    // The new page has to work from the stored time: 30:00 less 20:01 is 09:59. A ready state
    // carried over from the page before would show here.
    w.headless->LoadScene("Gifts");
    EXPECT_EQ(w.GemCountdown(), "09:59");
}

TEST(GiftManagerTest, AClockSetBackStartsTheCooldownAgainInsteadOfStretchingIt) {
    GiftWorld w;
    // Paid at a time 70 minutes ahead of the clock: the clock was moved back since.
    w.PaidGemAgo(-70min);
    // Plain subtraction would leave 30 minutes plus 70, so 100 minutes to wait. A payment in the
    // future is instead taken as made now, which brings the wait back to 30.
    w.Start();
    EXPECT_EQ(w.GemCountdown(), "30:00");
    EXPECT_EQ(w.prefs.GetString("gemADLastTime"), DateTimeManager::FormatDate(w.Device().Now()))
        << "the stored time is moved to now";
    w.Device().Advance(30min + 1s);
    w.headless->Step();
    EXPECT_EQ(w.GemCountdown(), "ready");
}

TEST(GiftManagerTest, AStoredTimeThatDoesNotReadCountsAsLongAgo) {
    for (const char* stored : {"", "not a date", "Someday, 99 Smarch 2025"}) {
        SCOPED_TRACE(stored);
        GiftWorld w;
        w.World();
        w.prefs.SetString("gemADLastTime", stored);
        w.prefs.SetString("keyADLastTime", stored);
        w.Start();
        EXPECT_EQ(w.GemCountdown(), "ready");
        EXPECT_TRUE(w.Active("Canvas/Gifts/KeyAd/Ready"));
    }
}

TEST(GiftManagerTest, NoAdMeansATwoSecondToastAndNothingPaid) {
    GiftWorld w;
    // The load outlasts the test, so the service runs but holds no ad when the cards are tapped.
    w.ads.Controls().loadSeconds = 3600;
    w.Start();
    w.Tap(kGemCard);
    w.Tap(kKeyCard);  // a second tap while the toast is up changes nothing
    EXPECT_TRUE(w.Active("Canvas/Gifts/NoAdToast"));
    // The checks at 1.9 and 2.1 seconds lie on either side of the toast's two.
    w.headless->StepSeconds(1.9);
    EXPECT_TRUE(w.Active("Canvas/Gifts/NoAdToast"));
    w.headless->StepSeconds(0.2);
    EXPECT_FALSE(w.Active("Canvas/Gifts/NoAdToast"));
    EXPECT_EQ(w.Gems(), 40);
    EXPECT_EQ(w.Keys(), 4);
    EXPECT_TRUE(w.GemReady());
}

TEST(GiftManagerTest, OneTimeGiftsPayTenGemsOnceAndAlwaysOpenTheirPage) {
    struct Case {
        const char* button;
        const char* flag;
        std::string url;
    };
    const std::vector<Case> cases = {
        {"RateUs", "RateUsRewardDone", "market://details?id=com.storygame.romance"},
        {"Twitter", "TwitterUsRewardDone", std::string(GiftManager::kTwitterUrl)},
        {"Facebook", "FacebookUsRewardDone", std::string(GiftManager::kFacebookUrl)},
        {"Instagram", "InstagramUsRewardDone", std::string(GiftManager::kInstagramUrl)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each gift gets a fresh world, so its flag is unset and 50 is the 40 gems at the start
        // plus 10.
        GiftWorld w;
        w.Start();
        const std::string path = std::string("Canvas/Gifts/") + c.button;
        EXPECT_TRUE(w.Active(path + "/Reward"));
        w.Tap(path);
        EXPECT_EQ(w.Gems(), 50);
        EXPECT_EQ(w.prefs.GetInt(c.flag, 0), 1);
        EXPECT_FALSE(w.Active(path + "/Reward"));
        EXPECT_TRUE(w.Active(path + "/Complete"));
        w.Tap(path);
        EXPECT_EQ(w.Gems(), 50) << "a second press only opens the page";
        EXPECT_EQ(w.Device().openedUrls, (std::vector<std::string>{c.url, c.url}));

        // The reloaded page has to learn from the saved flag that the reward is gone.
        w.headless->LoadScene("Gifts");
        EXPECT_TRUE(w.Active(path + "/Complete")) << "done for good";
    }
}

}  // namespace
}  // namespace storetest
