// Daily play in the real game binary, headless, on the device clock: the first start
// on day 1 offers the login calendar, the tutorial's chapter counts its missions and
// completes its book, a mission is claimed; the next day's start shows day 2 of the
// calendar with the missions reset, an exchange offer is bought until its daily limit
// greys it, and a membership bought in the shop offers the member's gift at once.
// storytool then shows the records. Screenshots of the calendar, the member's gift and
// each tab of the mission page are kept in build/e2e-screenshots/daily/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

constexpr const char* kMissions = "Canvas/Pages/Missions/Daily/List/Viewport/Content/Mission";
constexpr const char* kOffers = "Canvas/Pages/Missions/Exchange/List/Viewport/Content/Offer";

class DailyPlayEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* buildDir = std::getenv("STORYGAME_BUILD");
        if (!buildDir) GTEST_SKIP() << "run through ctest (STORYGAME_BUILD is not set)";
        build = buildDir;
        shots = build / "e2e-screenshots" / "daily";
        fs::remove_all(shots);
        fs::create_directories(shots);
    }

    // A start of the game on `data` at that local time, with the script; checks it
    // ended well and logged no problem.
    void Play(const std::string& clock, const std::string& name, const std::string& script) {
        const fs::path file = shots / (name + ".input");
        std::ofstream(file) << script;
        auto run = testsupport::RunCommand(
            Quote((build / "app/storygame/storygame").string()) + " --headless --clock " + clock +
            " --data " + Quote(data.Path().string()) + " --input " + Quote(file.string()) +
            " --screenshot-dir " + Quote(shots.string()) + " 2>&1");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
    }

    // What `storytool prefs` prints, by key.
    std::map<std::string, std::string> Stored() {
        return testsupport::StoredPreferences(Quote((build / "app/storytool/storytool").string()),
                                              data.Path().string());
    }

    fs::path build, shots;
    enginetest::TempFolder data;
};

std::string Mission(int id, const std::string& part) {
    return kMissions + std::to_string(id) + "/" + part;
}
std::string Offer(int id, const std::string& part) {
    return kOffers + std::to_string(id) + "/" + part;
}

// The tutorial book's one chapter, read to its end: lines, a choice, the outfit
// chooser, more lines, the chapter end and back to the library.
std::string ReadTheTutorial() {
    std::string s = "wait 4\nexpect scene Gameplay\nwait 2\n";
    for (int i = 0; i < 9; ++i) s += "wait 4\ntap Canvas/NextButton\n";
    s += "wait 4\ntap Canvas/Choices/Slot0\nwait 3\n";
    for (int i = 0; i < 3; ++i) s += "tap Canvas/NextButton\nwait 4\n";
    s += "tap Canvas/OutfitChooser/Card/Confirm\nwait 3\n";
    for (int i = 0; i < 3; ++i) s += "tap Canvas/NextButton\nwait 4\n";
    s += "wait 1\n"
         "expect Canvas/ChapterEnd active true\n"
         "tap Canvas/ChapterEnd/Panel/Continue\n"
         "wait 4.5\n"
         "expect scene Library\n";
    return s;
}

// Into the library; the first start downloads the remote content on its way.
std::string ThroughTheTitle(bool firstStart) {
    std::string s = "wait 2.8\nexpect scene Startup\ntap Canvas/TapToStart\nwait 0.5\n";
    if (firstStart) s += "tap AddressableManager/Panels/DownloadPrompt/Panel/Download\n";
    return s + "wait 4.5\nexpect scene Library\n";
}

TEST_F(DailyPlayEndToEndTest, TwoDaysOfLoginMissionsExchangeAndTheMembersGift) {
    // Day 1, a Monday morning: the calendar on the first visit, then the tutorial.
    std::string first = ThroughTheTitle(true);
    first +=
        "expect Canvas/DailyLogin active true\n"
        "expect Canvas/DailyLogin/Panel/Day1/Next active true\n"
        "expect Canvas/DailyLogin/Panel/Day1/Done active false\n"
        "expect Canvas/DailyLogin/Panel/Claim/Label text Claim\n"
        "screenshot 01-login-calendar-day1\n"
        "tap Canvas/DailyLogin/Panel/Claim\n"
        "wait 0.5\n"
        "expect Canvas/DailyLogin active false\n"
        "tap Canvas/TutorialOffer/Panel/Play\n";
    first += ReadTheTutorial();
    // Missions 1, 4 and 5 moved (and the outfit's 3); mission 5 is claimed.
    first += "tap Canvas/NavBar/Missions\nwait 0.5\n";
    first += "expect " + Mission(1, "Progress") + " text 1 / 1\n";
    first += "expect " + Mission(4, "Progress") + " text 1 / 3\n";
    first += "expect " + Mission(5, "Progress") + " text 1 / 1\n";
    first += "expect " + Mission(3, "Progress") + " text 1 / 1\n";
    first += "expect " + Mission(4, "Reward/Claim") + " interactable false\n";
    first += "expect Canvas/Pages/Missions/Coins/Count text 80\n";
    first += "tap " + Mission(5, "Reward/Claim") + "\nwait 3\n";
    first += "expect " + Mission(5, "Claimed") + " active true\n";
    first += "expect " + Mission(7, "Progress") + " text 1 / 3\n";
    first += "expect Canvas/Pages/Missions/Coins/Count text 110\n";
    first += "screenshot 02-missions-day1\n";
    first +=
        "tap Canvas/Pages/Missions/Tabs/Exchange\n"
        "wait 0.5\n"
        "screenshot 03-exchange-day1\n"
        "tap Canvas/Pages/Missions/Tabs/Achievements\n"
        "wait 0.5\n"
        "expect Canvas/Pages/Missions/Achievements/List/Viewport/Content/Book99/Progress text 1 / "
        "1\n"
        "expect Canvas/Pages/Missions/Achievements/List/Viewport/Content/Book99/Claim interactable "
        "true\n"
        "screenshot 04-achievements-day1\n"
        "clock +1d\n"
        "quit\n";
    Play("2027-01-04T09:00:00", "day1", first);

    auto stored = Stored();
    EXPECT_EQ(stored["DailyLoginRewardLastObtainDateNumber"], "0");
    EXPECT_EQ(stored["DailyMissionProcess_1"], "1");
    EXPECT_EQ(stored["DailyMissionProcess_4"], "1");
    EXPECT_EQ(stored["DailyMissionProcess_5"], "1");
    EXPECT_EQ(stored["DailyMissionProcessClaimed_5"], "1");
    EXPECT_EQ(stored["DailyMissionProcess_7"], "1");
    EXPECT_EQ(stored["Achievement_CompleteBook_99"], "1");
    EXPECT_EQ(stored["Achievement_UnlockNormalChoice"], "1");
    EXPECT_EQ(stored["PlayerCoin"], "110");
    EXPECT_NE(stored["DailyMissionLastResetTime"].find("January 4, 2027"), std::string::npos)
        << stored["DailyMissionLastResetTime"];

    // Day 2: the calendar's second day; the missions start again; the daily offer is
    // bought until its limit greys it; a membership from the shop offers its gift.
    std::string second = ThroughTheTitle(false);
    second +=
        "expect Canvas/DailyLogin active true\n"
        "expect Canvas/DailyLogin/Panel/Day1/Done active true\n"
        "expect Canvas/DailyLogin/Panel/Day2/Next active true\n"
        "screenshot 05-login-calendar-day2\n"
        "tap Canvas/DailyLogin/Panel/Claim\n"
        "wait 3\n"
        "tap Canvas/NavBar/Missions\n"
        "wait 0.5\n";
    second += "expect " + Mission(5, "Progress") + " text 0 / 1\n";
    second += "expect " + Mission(5, "Claimed") + " active false\n";
    second += "expect " + Mission(1, "Progress") + " text 1 / 1\n";
    second += "expect " + Mission(7, "Progress") + " text 0 / 3\n";
    // The day's 100 lilacs fly for a while; the page is shown once they are in.
    second += "wait 4\nscreenshot 06-missions-day2\n";
    second += "tap Canvas/Pages/Missions/Tabs/Exchange\nwait 0.5\n";
    second += "expect Canvas/Pages/Missions/Coins/Count text 210\n";
    second += "expect " + Offer(1, "Left") + " text 3/3\n";
    for (const char* left : {"2/3", "1/3", "0/3"}) {
        second += "tap " + Offer(1, "Buy") + "\nwait 0.5\n";
        second += "expect Canvas/Pages/Missions/Exchange/Confirm active true\n";
        second += "tap Canvas/Pages/Missions/Exchange/Confirm/Panel/Yes\nwait 0.5\n";
        second += "expect " + Offer(1, "Left") + " text " + left + "\n";
    }
    second += "expect " + Offer(1, "Buy") + " interactable false\n";
    second += "expect Canvas/Pages/Missions/Coins/Count text 90\n";
    second += "expect Canvas/TopBar/Gems/Count text 65\n";
    second += "wait 3\nscreenshot 07-exchange-limit-reached\n";
    second +=
        "tap Canvas/NavBar/Shop\n"
        "wait 1\n"
        "tap Canvas/Pages/Shop/List/Content/Gems/membership_30/Buy\n"
        "wait 1\n"
        "tap PaymentSheet/Sheet/Buy\n"
        "wait 3\n"
        "expect Canvas/MemberReward active true\n"
        "screenshot 08-member-gift\n"
        "tap Canvas/MemberReward/Panel/Claim\n"
        "wait 0.5\n"
        "expect Canvas/MemberReward active false\n"
        "expect Canvas/TopBar/Gems/Count text 75\n"
        "quit\n";
    Play("2027-01-05T09:30:00", "day2", second);

    stored = Stored();
    EXPECT_EQ(stored["DailyLoginRewardLastObtainDateNumber"], "1");
    EXPECT_EQ(stored["DailyMissionProcess_5"], "0");
    EXPECT_EQ(stored["DailyMissionProcessClaimed_5"], "0");
    EXPECT_EQ(stored["CoinExchangePurchaseLeft_1"], "0");
    EXPECT_NE(stored["MembershipRewardLastObtainDate"].find("January 5, 2027"), std::string::npos)
        << stored["MembershipRewardLastObtainDate"];

    for (const char* name : {"01-login-calendar-day1", "02-missions-day1", "03-exchange-day1",
                             "04-achievements-day1", "05-login-calendar-day2", "06-missions-day2",
                             "07-exchange-limit-reached", "08-member-gift"})
        EXPECT_TRUE(fs::exists(shots / (std::string(name) + ".png"))) << name;
}

}  // namespace
