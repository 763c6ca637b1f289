// Daily missions on the device clock: the reset at the first start of a new day, mission
// 1 once per launch, the play timer's sixteen minutes, the rows and their claims (once
// each), numbers no mission has, and the page's tabs.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "rewards/DailyMissionSlot.h"
#include "tests/rewards/RewardsTestWorld.h"

namespace rewardstest {
namespace {

using engine::LogLevel;

class DailyMissionTest : public ::testing::Test {
  protected:
    void Launch(const engine::LocalDateTime& at) { game.Launch(at, true); }
    DailyMissionManager& Missions() { return *DailyMissionManager::instance; }
    // The text stored at the last reset; empty means that none is on record.
    std::string ResetDate() { return game.prefs.GetString("DailyMissionLastResetTime", ""); }
    std::string Row(int mission, const std::string& part) {
        return MissionRow(mission) + "/" + part;
    }
    RewardsWorld game;
};

TEST_F(DailyMissionTest, TheFirstStartOfADayResetsTheMissionsAndEachLaunchCountsMissionOne) {
    // Left over from an earlier install of the game, with no reset recorded.
    game.prefs.SetInt("DailyMissionProcess_4", 9);
    // A claim mark and a count from before, with no reset date: a missing date must count as a new
    // day, or these would carry over.
    game.prefs.SetInt("DailyMissionProcessClaimed_5", 1);
    Launch(RewardsWorld::January(4));
    EXPECT_EQ(ResetDate(), game.DateText(RewardsWorld::January(4)));
    // The reset comes first and this launch is counted after it. The other way round mission 1
    // would show 0.
    EXPECT_EQ(game.Progress(1), 1);
    EXPECT_EQ(game.Progress(4), 0);
    EXPECT_EQ(game.Claimed(5), 0);

    // Written after the reset, so each start below shows by these values whether it cleared them.
    game.prefs.SetInt("DailyMissionProcess_4", 2);
    game.prefs.SetInt("DailyMissionProcess_5", 1);
    game.prefs.SetInt("DailyMissionProcessClaimed_5", 1);
    // The values expected after one start; `reset` says whether that start records a new reset
    // date.
    struct Start {
        const char* what;
        engine::LocalDateTime at;
        int mission1, mission4, claimed5;
        bool reset;
    };
    // Only a day later than the recorded one resets. The 5th clears everything and counts itself
    // as 1; going back to the 4th is earlier than the record, so mission 1 goes on to 2, and the
    // 5th again, already recorded, makes it 3.
    const Start starts[] = {
        {"again that evening", RewardsWorld::January(4, 22), 2, 2, 1, false},
        {"late the same night", RewardsWorld::January(4, 23), 3, 2, 1, false},
        {"the next morning", RewardsWorld::January(5, 0), 1, 0, 0, true},
        {"the clock set back a day", RewardsWorld::January(4, 12), 2, 0, 0, false},
        {"and forward again", RewardsWorld::January(5, 8), 3, 0, 0, false},
    };
    std::string lastReset = ResetDate();
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        Launch(s.at);
        EXPECT_EQ(game.Progress(1), s.mission1);
        EXPECT_EQ(game.Progress(4), s.mission4);
        EXPECT_EQ(game.Claimed(5), s.claimed5);
        // Without a reset the date must stay as it was. If the clock set back were recorded,
        // moving it forward again would clear the day a second time.
        if (s.reset) lastReset = game.DateText(s.at);
        EXPECT_EQ(ResetDate(), lastReset);
    }

    // The debug console's reset: as a first start on a new day.
    game.prefs.SetInt("DailyMissionProcess_4", 3);
    Missions().DebugResetDailyMission();
    // The recorded date is emptied and the missions cleared, yet mission 1 ends at 1, as after a
    // launch.
    EXPECT_EQ(ResetDate(), "");
    EXPECT_EQ(game.Progress(4), 0);
    EXPECT_EQ(game.Progress(1), 1);
}

TEST_F(DailyMissionTest, ThePlayTimerCountsEachMinuteAndStopsAtSixteen) {
    Launch(RewardsWorld::January(4));
    // 59 seconds is just short of a minute, and the 1.5 added next make 60.5, just past it. Only
    // whole minutes count.
    game.W().FastForward(59);
    EXPECT_EQ(game.Progress(2), 0);
    game.W().FastForward(1.5);
    EXPECT_EQ(game.Progress(2), 1) << "a whole minute of play";
    game.W().FastForward(30 * 60);
    // About 31 minutes have been played by now, but the count stops at 16.
    EXPECT_EQ(game.Progress(2), 16);

    // A second start the same day: the timer ends at once.
    Launch(RewardsWorld::January(4, 15));
    game.W().FastForward(10 * 60);
    // The 16 was read back from the stored progress, so ten more minutes add nothing.
    EXPECT_EQ(game.Progress(2), 16);
    // The next day it counts from 0 again.
    Launch(RewardsWorld::January(5));
    // 181 seconds make three whole minutes; the extra second keeps the check off the exact
    // boundary.
    game.W().FastForward(3 * 60 + 1);
    EXPECT_EQ(game.Progress(2), 3);
}

TEST_F(DailyMissionTest, AFinishedRowIsClaimedOnceAndTheClaimCountsAtOnce) {
    Launch(RewardsWorld::January(4));
    // More than needed on purpose: the row shows "3 / 3" and a full bar, while the stored 7 is
    // left alone. Set before the tab opens, which is when the row reads it.
    game.prefs.SetInt("DailyMissionProcess_4", 7);  // 3 needed
    game.OpenTab(DailyMissionDisplayManager::kMissionTab);
    EXPECT_EQ(game.TextOf(Row(4, "Title")), "Make 3 story choices");
    EXPECT_EQ(game.TextOf(Row(4, "Progress")), "3 / 3");
    EXPECT_FLOAT_EQ(game.Bar(Row(4, "Bar")), 1);
    EXPECT_EQ(game.TextOf(Row(4, "Reward/Amount")), "20");
    EXPECT_TRUE(game.Interactable(Row(4, "Reward/Claim")));
    EXPECT_EQ(game.TextOf(Row(5, "Progress")), "0 / 1");
    EXPECT_FALSE(game.Interactable(Row(5, "Reward/Claim")));
    EXPECT_EQ(game.TextOf(Row(7, "Progress")), "0 / 3");

    // Two presses in one frame: paid once.
    auto* slot = game.Find(MissionRow(4))->GetComponent<DailyMissionSlot>();
    // Called on the slot and not tapped, because the first claim hides the button and a second tap
    // could not reach it. No frame passes between the two calls.
    slot->ButtonClaimItem();
    slot->ButtonClaimItem();
    EXPECT_EQ(game.Coins(), 20);
    EXPECT_EQ(game.Claimed(4), 1);
    EXPECT_FALSE(game.Active(Row(4, "Reward")));
    EXPECT_TRUE(game.Active(Row(4, "Claimed")));
    EXPECT_EQ(game.TextOf(Row(4, "Claimed/Text/Label")), "Claimed");
    EXPECT_EQ(game.TextOf(Row(7, "Progress")), "1 / 3") << "the claim shows on mission 7 at once";
    // Mission 7 counts claims. The double press adds one, not two.
    EXPECT_EQ(game.Progress(7), 1);

    // Mission 1 too, by its button; mission 5 is not finished and pays nothing.
    ASSERT_TRUE(game.Tap(Row(1, "Reward/Claim")));
    // Mission 5 is not finished and mission 4 is already claimed; both are refused, and neither
    // may add to mission 7.
    EXPECT_FALSE(Missions().ClaimMissionReward(5));
    EXPECT_FALSE(Missions().ClaimMissionReward(4));
    // 20 from mission 4 and 10 from mission 1.
    EXPECT_EQ(game.Coins(), 30);
    EXPECT_EQ(game.Progress(7), 2);
    EXPECT_EQ(game.Claimed(5), 0);

    // The claims hold for the day, and the rows show them at the next visit.
    Launch(RewardsWorld::January(4, 20));
    game.OpenTab(DailyMissionDisplayManager::kMissionTab);
    // The marks come from stored data, since this is a new launch on the same day.
    EXPECT_TRUE(game.Active(Row(4, "Claimed")));
    EXPECT_TRUE(game.Active(Row(1, "Claimed")));
    EXPECT_EQ(game.TextOf(Row(1, "Progress")), "1 / 1") << "2 starts, shown up to the count";
}

TEST_F(DailyMissionTest, ANumberNoMissionHasIsCountedButNeverPaid) {
    Launch(RewardsWorld::January(4));
    Missions().TriggerMission(9);
    // Counting does not ask whether the mission exists; only the claim looks it up.
    EXPECT_EQ(game.Progress(9), 1);
    engine::LogCapture logs;
    EXPECT_FALSE(Missions().ClaimMissionReward(9));
    EXPECT_TRUE(logs.ContainsAt(
        LogLevel::Warning,
        "DailyMissionManager: Search daily mission data: cannot find mission id: 9"));
    // Not even a zero is written: the claim is refused before any mark is stored.
    EXPECT_FALSE(game.prefs.HasKey("DailyMissionProcessClaimed_9"));
    EXPECT_EQ(game.Progress(7), 0) << "no claim was made";
    EXPECT_EQ(Missions().ReadDailyMissionData(9).missionID, 0) << "an empty record";
    EXPECT_EQ(game.Find(MissionRow(9)), nullptr) << "never shown";
}

TEST_F(DailyMissionTest, ThePageOpensOnTheMissionsAndATabShowsItsPageAlone) {
    Launch(RewardsWorld::January(4));
    auto& display = *DailyMissionDisplayManager::instance;
    // Listed in the order of the tab numbers, 0 to 2, so that a tab number can serve as an index
    // into the result of shown().
    const std::string pages[] = {std::string(kPage) + "/Daily", std::string(kPage) + "/Exchange",
                                 std::string(kPage) + "/Achievements"};
    auto shown = [&] {
        std::vector<bool> s;
        for (const auto& p : pages) s.push_back(game.Active(p));
        return s;
    };
    ASSERT_TRUE(game.Tap("Canvas/NavBar/Missions"));
    EXPECT_EQ(display.currentNavIndex, 0);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(display.dailyMissionNav->sprite, display.navOn);
    ASSERT_TRUE(game.Tap(std::string(kPage) + "/Tabs/Daily")) << "the tab shown: nothing";
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // Tab 1 comes last on purpose: the check of a wrong number below expects the exchange page to
    // be open still.
    for (int tab : {2, 1}) {
        SCOPED_TRACE(tab);
        game.OpenTab(tab);
        EXPECT_EQ(display.currentNavIndex, tab);
        // Exactly one page may be on, so the whole list is compared and not just the page of this
        // tab.
        std::vector<bool> expect{false, false, false};
        expect[static_cast<size_t>(tab)] = true;
        EXPECT_EQ(shown(), expect);
        EXPECT_EQ(display.exchangeNav->sprite, tab == 1 ? display.navOn : display.navOff);
        EXPECT_EQ(display.achievementNav->sprite, tab == 2 ? display.navOn : display.navOff);
    }
    {
        engine::LogCapture logs;
        // The tabs end at 2, so 5 names none of them: a warning is logged and the page shown
        // stays.
        display.ButtonMissionNav(5);
        EXPECT_TRUE(
            logs.ContainsAt(LogLevel::Warning, "DailyMissionManager Nav button: incorrect stat"));
        EXPECT_EQ(shown(), (std::vector<bool>{false, true, false})) << "nothing else changes";
    }
    // Away and back: the missions again.
    ASSERT_TRUE(game.Tap("Canvas/NavBar/Library"));
    ASSERT_TRUE(game.Tap("Canvas/NavBar/Missions"));
    // The exchange tab was open on leaving; coming back through the navigation bar starts at the
    // missions and does not remember it.
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace rewardstest
