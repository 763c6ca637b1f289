// The seven-day login calendar on the device clock: the first visit of a day, the
// calendar's round of seven, missed days, the gift page's look at it, and the claims
// that must pay once (a double press, a clock moved back and forth, stored data that
// does not read).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/rewards/RewardsTestWorld.h"

namespace rewardstest {
namespace {

using engine::LogLevel;

class DailyLoginTest : public ::testing::Test {
  protected:
    DailyLoginRewardManager& Login() { return *DailyLoginRewardManager::instance; }
    bool Shown() { return game.Active(kLogin); }
    std::string Button() { return game.TextOf(std::string(kLoginClaim) + "/Label"); }
    bool Done(int day) {
        return game.Active(std::string(kLogin) + "/Panel/Day" + std::to_string(day) + "/Done");
    }
    bool Next(int day) {
        return game.Active(std::string(kLogin) + "/Panel/Day" + std::to_string(day) + "/Next");
    }
    std::vector<int> DoneDays() {
        std::vector<int> days;
        for (int d = 1; d <= 7; ++d)
            if (Done(d)) days.push_back(d);
        return days;
    }
    int32_t StoredDay() { return game.prefs.GetInt("DailyLoginRewardLastObtainDateNumber", -1); }
    std::string StoredDate() { return game.prefs.GetString("DailyLoginRewardLastObtainTime", ""); }

    RewardsWorld game;
};

TEST_F(DailyLoginTest, TheFirstVisitOfADayOffersTheNextDayAndTheButtonClaimsIt) {
    game.Launch(RewardsWorld::January(4));
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(DoneDays().empty());
    EXPECT_TRUE(Next(1));
    EXPECT_EQ(Button(), "Claim");
    EXPECT_EQ(game.TextOf(std::string(kLogin) + "/Panel/Day3/Label"), "Day 3");

    ASSERT_TRUE(game.Tap(kLoginClaim));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(game.Coins(), 80) << "day 1: 80 lilacs";
    EXPECT_EQ(StoredDay(), 0);
    EXPECT_EQ(StoredDate(), game.DateText(RewardsWorld::January(4)));

    // Later the same day: nothing opens. The gift page's shortcut shows the calendar
    // with the day claimed, and its "OK" only closes it.
    game.SetClock(RewardsWorld::January(4, 23));
    game.Revisit();
    EXPECT_FALSE(Shown());
    Login().EnableDailyLoginPanel(true);
    EXPECT_EQ(DoneDays(), std::vector<int>{1});
    EXPECT_FALSE(Next(2)) << "nothing to claim today";
    EXPECT_EQ(Button(), "OK");
    ASSERT_TRUE(game.Tap(kLoginClaim));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(game.Coins(), 80);
    EXPECT_EQ(StoredDay(), 0);

    // Opening the panel without pressing claims nothing: it comes back on each visit.
    game.Launch(RewardsWorld::January(5));
    EXPECT_TRUE(Shown());
    game.Revisit();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(StoredDay(), 0);
}

TEST_F(DailyLoginTest, TheCalendarMovesOnOneDayPerClaimWhateverTheGapAndStartsAgainAfterSeven) {
    struct Visit {
        int january;  // the day of the month the game is opened
        int32_t day;  // the calendar day it pays, 0 to 6
        int gems, keys, coins;
    };
    // A gap after the 6th (Monday to Friday): the next day of the calendar, not day 1.
    const Visit visits[] = {
        {4, 0, 0, 0, 80},   {5, 1, 0, 0, 100}, {6, 2, 0, 1, 0},   {11, 3, 10, 0, 0},
        {12, 4, 0, 0, 150}, {13, 5, 0, 2, 0},  {14, 6, 20, 2, 0}, {20, 0, 0, 0, 80},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.january);
        game.Launch(RewardsWorld::January(v.january));
        ASSERT_TRUE(Shown());
        EXPECT_TRUE(Next(v.day + 1));
        // The marks of the round so far; a claim after the seventh day starts a new round.
        std::vector<int> done;
        for (int d = 1; d <= v.day; ++d) done.push_back(d);
        EXPECT_EQ(DoneDays(), done);
        const int gems = game.Gems(), keys = game.Keys(), coins = game.Coins();
        ASSERT_TRUE(game.Tap(kLoginClaim));
        EXPECT_EQ(StoredDay(), v.day);
        EXPECT_EQ(game.Gems() - gems, v.gems);
        EXPECT_EQ(game.Keys() - keys, v.keys);
        EXPECT_EQ(game.Coins() - coins, v.coins);
    }
}

TEST_F(DailyLoginTest, ADoublePressAndAClockMovedBackAndForthPayOneDayOnce) {
    game.Launch(RewardsWorld::January(10));
    // Two presses in one frame: the second finds the day claimed.
    Login().ButtonCloseLoginRewardPanel();
    Login().ButtonCloseLoginRewardPanel();
    EXPECT_EQ(game.Coins(), 80);
    EXPECT_EQ(StoredDay(), 0);

    // The clock set back two days, then forward to the claim's day again, then years
    // back: nothing is due until the day after the claim.
    for (engine::LocalDateTime at : {RewardsWorld::January(8), RewardsWorld::January(10, 22),
                                     RewardsWorld::Date(2024, 3, 1)}) {
        engine::LogCapture logs;
        game.Launch(at);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(StoredDay(), 0);
        const std::string said =
            "DailyLoginRewardManager: the last login reward \"" + StoredDate() + "\" is ";
        const auto warnings = logs.Messages(LogLevel::Warning);
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [&](const std::string& m) { return m.starts_with(said); }),
                  at.day == 10 ? 0 : 1)
            << "the clock behind the claim is said once";
    }
    game.Launch(RewardsWorld::January(11));
    EXPECT_TRUE(Shown());
    ASSERT_TRUE(game.Tap(kLoginClaim));
    EXPECT_EQ(StoredDay(), 1);
    EXPECT_EQ(game.Coins(), 80 + 100);
}

TEST_F(DailyLoginTest, ADateWrittenInAnotherCultureStillCountsAsItsDay) {
    game.W().Device().SetLocaleName("de_DE");
    game.W().Device().SetNow(engine::FromLocal(game.W().Device(), RewardsWorld::January(4)));
    game.OpenLibrary();
    ASSERT_TRUE(game.Tap(kLoginClaim));
    EXPECT_NE(StoredDate().find("Januar"), std::string::npos) << StoredDate();
    // The player switches the phone to English the same day: the German text still
    // reads as today, so nothing is paid again.
    game.Quit();
    game.W().Device().SetLocaleName("en_US");
    game.W().Device().SetNow(engine::FromLocal(game.W().Device(), RewardsWorld::January(4, 20)));
    game.OpenLibrary();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(game.Coins(), 80);
}

TEST_F(DailyLoginTest, StoredDataThatDoesNotReadHasOneDefinedOutcome) {
    struct Case {
        const char* what;
        const char* date;  // nullptr: yesterday, as the game wrote it
        int32_t storedDay;
        int32_t paysDay;
        const char* warning;
    };
    const Case cases[] = {
        {"an edited date", "the day before yesterday", 2, 3,
         "DateTimeManager: cannot read the date \"the day before yesterday\""},
        {"a day past the calendar", nullptr, 42, 0,
         "DailyLoginRewardManager: the stored calendar day 42 is not one of 0 to 6; the "
         "calendar starts again at its first day"},
        {"a day below -1", nullptr, -7, 0,
         "DailyLoginRewardManager: the stored calendar day -7 is not one of 0 to 6; the "
         "calendar starts again at its first day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.Quit();
        game.prefs.DeleteAll();
        game.prefs.SetInt(std::string(LibraryManager::kFirstVisitKey), 1);
        game.prefs.SetString("DailyLoginRewardLastObtainTime",
                             c.date ? c.date : game.DateText(RewardsWorld::January(3)));
        game.prefs.SetInt("DailyLoginRewardLastObtainDateNumber", c.storedDay);
        engine::LogCapture logs;
        game.Launch(RewardsWorld::January(4));
        ASSERT_TRUE(Shown());
        ASSERT_TRUE(game.Tap(kLoginClaim));
        Login().ButtonCloseLoginRewardPanel();
        EXPECT_EQ(StoredDay(), c.paysDay);
        EXPECT_EQ(StoredDate(), game.DateText(RewardsWorld::January(4)));
        EXPECT_TRUE(logs.ContainsAt(LogLevel::Warning, c.warning));
        game.Revisit();
        EXPECT_FALSE(Shown()) << "claimed for today";
    }
}

TEST_F(DailyLoginTest, ACalendarThatIsNotSevenGoodDaysOpensNothingAndTheDayStaysDue) {
    game.Write("Rewards/dailylogin.json",
               R"({"days": [{"rewardContent": [{"itemType": "Gem", "itemCount": 5}]}]})");
    engine::LogCapture logs;
    game.Launch(RewardsWorld::January(4));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Error,
                                "DailyLoginRewardManager: Rewards/dailylogin.json: "
                                "the calendar has 1 days, not 7"));
    Login().ButtonCloseLoginRewardPanel();
    EXPECT_EQ(StoredDay(), -1);
    EXPECT_EQ(game.Gems(), 40);

    // Mended in the next update: the day is still there to claim.
    std::filesystem::copy_file(
        std::filesystem::path(std::getenv("STORYGAME_SOURCE")) / "content/Rewards/dailylogin.json",
        game.folder.Path() / "Rewards/dailylogin.json",
        std::filesystem::copy_options::overwrite_existing);
    game.Launch(RewardsWorld::January(4, 18));
    EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace rewardstest
