// The coin exchange on the device clock: a daily limit used up and refilled the next
// day, weekly cycles aligned to their first day, the price against the coins, the
// confirmation that pays once, and offers whose cycle cannot be trusted.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "store/CoinExchangeSlot.h"
#include "tests/rewards/RewardsTestWorld.h"

namespace rewardstest {
namespace {

using engine::LogLevel;

class CoinExchangeTest : public ::testing::Test {
  protected:
    // Launches the game at the given time and goes to the exchange tab. The preferences stay, so
    // calling it again within a test acts as a later visit by the same player.
    void Open(const engine::LocalDateTime& at) {
        game.Launch(at, true);
        game.OpenTab(DailyMissionDisplayManager::kExchangeTab);
    }
    std::string Part(int offer, const std::string& part) { return OfferRow(offer) + "/" + part; }
    // Reads as what is left over the limit: "2/3" after one purchase out of three.
    std::string Left(int offer) { return game.TextOf(Part(offer, "Left")); }
    std::string Cycle(int offer) { return game.TextOf(Part(offer, "Cycle")); }
    bool CanBuy(int offer) { return game.Interactable(Part(offer, "Buy")); }
    engine::Color Tint(int offer) {
        return game.Find(Part(offer, "Buy"))->GetComponent<engine::Image>()->color;
    }
    // Goes the player's way through the confirmation. A failed ASSERT ends only this helper, and
    // the counts checked by the caller would then fail as well.
    void Buy(int offer) {
        ASSERT_TRUE(game.Tap(Part(offer, "Buy")));
        ASSERT_TRUE(game.Active(std::string(kPage) + "/Exchange/Confirm"));
        ASSERT_TRUE(game.Tap(std::string(kPage) + "/Exchange/Confirm/Panel/Yes"));
    }
    CoinExchangeManager& Exchange() { return *CoinExchangeManager::instance; }
    RewardsWorld game;
};

// The two tints of a Buy button: white when the offer can be bought, grey when coins or limit
// forbid it.
const engine::Color kWhite{1, 1, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

TEST_F(CoinExchangeTest, ADailyLimitIsUsedUpAndRefilledOnTheNextDaysFirstVisit) {
    game.prefs.SetInt("PlayerCoin", 200);
    Open(RewardsWorld::January(4));
    EXPECT_EQ(Cycle(1), "Daily special");
    EXPECT_EQ(Left(1), "3/3");
    EXPECT_EQ(game.TextOf(std::string(kPage) + "/Coins/Count"), "200");
    for (const char* left : {"2/3", "1/3", "0/3"}) {
        SCOPED_TRACE(left);
        Buy(1);
        EXPECT_EQ(Left(1), left);
    }
    EXPECT_FALSE(CanBuy(1));
    EXPECT_EQ(Tint(1), kGrey);
    // Three purchases at 40 coins take 120 of the 200, and each pays 5 gems on top of the starting
    // 40: 40 + 15 = 55.
    EXPECT_EQ(game.Coins(), 80);
    EXPECT_EQ(game.Gems(), 55);
    EXPECT_EQ(game.TextOf(std::string(kPage) + "/Coins/Count"), "80");

    struct Visit {
        const char* what;
        engine::LocalDateTime at;
        const char* left;
    };
    // The order matters. The visit with the clock set back comes between the purchases and the
    // next day, to show that it neither refills the offer nor spoils the refill on the 5th.
    const Visit visits[] = {
        {"later that day", RewardsWorld::January(4, 21), "0/3"},
        {"the clock set back", RewardsWorld::January(2), "0/3"},
        {"the next day", RewardsWorld::January(5), "3/3"},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.what);
        Open(v.at);
        EXPECT_EQ(Left(1), v.left);
    }
    EXPECT_TRUE(CanBuy(1));
    EXPECT_EQ(Tint(1), kWhite);
}

TEST_F(CoinExchangeTest, AWeeklyCycleStartsAgainOnItsOwnWeekday) {
    game.prefs.SetInt("PlayerCoin", 1000);
    Open(RewardsWorld::January(4));  // a Monday: the cycle's first day
    EXPECT_EQ(Cycle(2), "Weekly special - Jan 04");
    Buy(2);
    Buy(2);
    EXPECT_EQ(Left(2), "0/2");
    EXPECT_FALSE(CanBuy(2));
    struct Visit {
        int january;
        const char* cycle;
        const char* left;
    };
    // Sunday is still the first week; Monday starts the second; a Thursday two weeks
    // and a half later counts from the Monday before it.
    const Visit visits[] = {{10, "Jan 04", "0/2"}, {11, "Jan 11", "2/2"}, {28, "Jan 25", "2/2"}};
    // The 10th is six days after the start, so the week is not over; the 11th is the seventh day
    // and opens a new one.
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.january);
        Open(RewardsWorld::January(v.january));
        EXPECT_EQ(Cycle(2), std::string("Weekly special - ") + v.cycle);
        EXPECT_EQ(Left(2), v.left);
        // Uses up one of the two, so that "2/2" on the 28th proves another refill and not just an
        // untouched count.
        if (v.january == 11) Buy(2);
    }
}

TEST_F(CoinExchangeTest, AWeeklyCycleReadsItsStoredStart) {
    struct Case {
        const char* what;
        int start;  // January day of the stored start; 0: none, -1: a text nothing reads
        bool refilled;
        const char* cycle;
    };
    // Today is Wednesday 20 January.
    const Case cases[] = {
        {"never started", 0, true, "Jan 20"},        {"10 days ago", 10, true, "Jan 17"},
        {"6 days ago", 14, false, "Jan 14"},         {"7 days ago", 13, true, "Jan 20"},
        {"ahead of the clock", 23, false, "Jan 23"}, {"unreadable", -1, true, "Jan 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The running game is ended before its preferences are replaced, so the next launch starts
        // from this case's values alone.
        game.Quit();
        game.prefs.DeleteAll();
        // DeleteAll clears this key too, so it has to be set anew for every case.
        game.prefs.SetInt(std::string(LibraryManager::kFirstVisitKey), 1);
        if (c.start != 0)
            game.prefs.SetString(
                "CoinExchangeLastResetTime_2",
                c.start < 0 ? "someday" : game.DateText(RewardsWorld::January(c.start)));
        // Nothing left to buy, so a refill shows as "2/2" and a cycle still running as "0/2".
        game.prefs.SetInt("CoinExchangePurchaseLeft_2", 0);
        // A new capture for each case, so a warning from one cannot be counted in the next.
        engine::LogCapture logs;
        Open(RewardsWorld::January(20));
        EXPECT_EQ(Cycle(2), std::string("Weekly special - ") + c.cycle);
        EXPECT_EQ(Left(2), c.refilled ? "2/2" : "0/2");
        // Compares both ways: the warning must appear for the 23rd, three days ahead of the 20th,
        // and must be absent in all the other cases.
        EXPECT_EQ(logs.ContainsAt(LogLevel::Warning,
                                  "CoinExchangeSlot: the cycle of offer 2 starts 3 day(s) after "
                                  "the device clock's today; it is kept as it is"),
                  c.start == 23);
    }
}

TEST_F(CoinExchangeTest, ThePriceIsCheckedAgainstTheCoinsAndAConfirmationPaysOnce) {
    // One coin short of the price of 40.
    game.prefs.SetInt("PlayerCoin", 39);
    Open(RewardsWorld::January(4));
    EXPECT_FALSE(CanBuy(1));
    EXPECT_EQ(Tint(1), kGrey);
    EXPECT_FALSE(game.Find(OfferRow(3) + "/Left")->activeSelf()) << "an offer without a limit";
    // Calls the handler directly, past the disabled button, to show that it checks the coins
    // itself before asking.
    game.Find(OfferRow(1))->GetComponent<CoinExchangeSlot>()->ButtonExchangeItem();
    EXPECT_FALSE(game.Active(std::string(kPage) + "/Exchange/Confirm")) << "no coins, no question";

    game.prefs.SetInt("PlayerCoin", 40);
    // The coins were changed in the preferences behind the page's back, so the game is launched
    // again to show them.
    Open(RewardsWorld::January(4));
    EXPECT_TRUE(CanBuy(1));
    ASSERT_TRUE(game.Tap(Part(1, "Buy")));
    EXPECT_EQ(game.TextOf(std::string(kPage) + "/Exchange/Confirm/Panel/Text"),
              "Get 5 Rubies for <color=#8BB1FF>40 Lilac</color>?");
    // Cancel, then ask again and confirm twice in one frame.
    ASSERT_TRUE(game.Tap(std::string(kPage) + "/Exchange/Confirm/Panel/No"));
    EXPECT_EQ(game.Coins(), 40);
    ASSERT_TRUE(game.Tap(Part(1, "Buy")));
    // No frame runs between the two calls, so the first must use up the pending purchase by
    // itself. If both paid, the gems would be 50 and the offer would read "1/3".
    Exchange().ButtonConfirmExchange();
    Exchange().ButtonConfirmExchange();
    EXPECT_EQ(game.Coins(), 0);
    EXPECT_EQ(game.Gems(), 45);
    EXPECT_EQ(Left(1), "2/3");
    EXPECT_FALSE(CanBuy(1));
    // Offer 3 has no limit, so it is the empty purse that closes it.
    EXPECT_FALSE(CanBuy(3));
}

TEST_F(CoinExchangeTest, AnOfferWithBothCyclesIsNeverResetButStillCountsDown) {
    // Replaces the offers before the launch that reads them. The rows are addressed by itemID,
    // hence the 7 below.
    game.Write("Rewards/coinexchange.json",
               R"({"offers": [{"itemID": 7, "cost": 10, "itemList": [{"itemType": "Key",
                   "itemCount": 1}], "itemDesc": "CoinExchange_Item_2", "itemPurchaseLimit": 2,
                   "dailyReset": true, "weeklyReset": true}]})");
    game.prefs.SetInt("PlayerCoin", 100);
    engine::LogCapture logs;
    Open(RewardsWorld::January(4));
    EXPECT_TRUE(logs.ContainsAt(
        LogLevel::Warning, "CoinExchangeSlot: please only have at most one reset cycle enable"));
    EXPECT_EQ(Left(7), "2/2");
    Buy(7);
    Buy(7);
    EXPECT_EQ(Left(7), "0/2");
    // Sixteen days later both a daily and a weekly cycle would have run out, yet the count stays
    // at zero.
    Open(RewardsWorld::January(20));
    EXPECT_EQ(Left(7), "0/2");
    EXPECT_FALSE(CanBuy(7));
    // Not even a start date is stored, so there is no cycle that a later visit could find expired.
    EXPECT_FALSE(game.prefs.HasKey("CoinExchangeLastResetTime_7"));
    // Both purchases still paid out: one key each on top of the starting 4.
    EXPECT_EQ(game.Keys(), 6);
}

}  // namespace
}  // namespace rewardstest
