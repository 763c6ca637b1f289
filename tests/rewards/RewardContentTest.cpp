// The authored reward lists: the shipped files read without a word, and each kind of
// bad entry is left out (or spoils its list) with a message that names the file and the
// entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"
#include "rewards/RewardContent.h"
#include "tests/engine/storage/TempFolder.h"

namespace rewardstest {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// The content the game ships, as the build makes it (its pictures rendered).
std::filesystem::path Built() {
    // The build folder comes from the environment. Without the variable the content is looked for
    // under the working directory, so a run started elsewhere fails for want of files and not
    // because the lists are bad.
    const char* build = std::getenv("STORYGAME_BUILD");
    return std::filesystem::path(build ? build : ".") / "content";
}

// The count of 5 matters: the mission test expects it back as the reward amount of a mission that
// gives none of its own.
const char* kGem = R"({"itemType": "Gem", "itemCount": 5})";

TEST(RewardContentTest, TheShippedRewardsReadWithoutAWord) {
    engine::ContentFolder content(Built());
    // Capturing starts before the first read, because the last check wants no entry at any level
    // from any of the readers.
    LogCapture logs;
    // The calendar is all or nothing: a list that is not exactly seven days long comes back empty,
    // so any other size here means that the shipped file was refused or changed.
    EXPECT_EQ(ReadDailyLoginRewards(&content).size(), 7u);
    EXPECT_FALSE(ReadMemberReward(&content).empty());
    const auto missions = ReadDailyMissions(&content);
    EXPECT_GE(missions.size(), 5u);
    const AchievementRewardLists achievements = ReadAchievementRewards(&content);
    for (const auto* list : {&achievements.completeBook, &achievements.premiumOutfit,
                             &achievements.premiumChoice, &achievements.normalChoice})
        EXPECT_FALSE(list->empty());
    const auto offers = ReadCoinExchangeOffers(&content);
    EXPECT_GE(offers.size(), 4u);
    auto count = [&](auto&& pick) { return std::count_if(offers.begin(), offers.end(), pick); };
    // The three counts ask for at least one offer of each cycle: daily only, weekly only, and
    // neither. An offer with both flags set would count for none of them.
    EXPECT_GE(count([](const auto& o) { return o.dailyReset && !o.weeklyReset; }), 1);
    EXPECT_GE(count([](const auto& o) { return o.weeklyReset && !o.dailyReset; }), 1);
    EXPECT_GE(count([](const auto& o) { return !o.weeklyReset && !o.dailyReset; }), 1);
    for (const auto& o : offers) EXPECT_TRUE(content.Exists(o.itemSprite)) << o.itemSprite;
    // The message after the check is only evaluated when the check fails, and then there is a
    // first entry to show, so front() is not called on an empty list.
    EXPECT_TRUE(logs.Entries().empty()) << logs.Entries().front().message;
}

TEST(RewardContentTest, BadMissionsAreLeftOutWithWhatIsWrong) {
    enginetest::TempFolder folder;
    engine::ContentFolder content(folder.Path());
    auto mission = [](const std::string& fields) { return "{" + fields + "}"; };
    const std::string good = std::string(R"("missionRewardItem": [)") + kGem + "]";
    // One good mission comes first, then seven entries with one fault each: an empty reward list,
    // a required count of 0, an unknown item type, no ID, an ID used before, a Coin item with a
    // count of 0, and a number where an object belongs. One fault per entry keeps each message
    // tied to one rule.
    folder.Write(
        "Rewards/missions.json",
        "{\"missions\": [" + mission(R"("missionID": 1, "missionRequireCount": 2, )" + good) +
            ", " + mission(R"("missionID": 2, "missionRequireCount": 1, "missionRewardItem": [])") +
            ", " + mission(R"("missionID": 3, "missionRequireCount": 0, )" + good) + ", " +
            mission(R"("missionID": 4, "missionRequireCount": 1, "missionRewardItem": [)"
                    R"({"itemType": "Diamond", "itemCount": 1}])") +
            ", " + mission(R"("missionRequireCount": 1, )" + good) + ", " +
            mission(R"("missionID": 1, "missionRequireCount": 5, )" + good) + ", " +
            mission(R"("missionID": 6, "missionRequireCount": 1, "missionRewardItem": [)"
                    R"({"itemType": "Coin", "itemCount": 0}])") +
            ", 7]}");
    LogCapture logs;
    const auto missions = ReadDailyMissions(&content);
    ASSERT_EQ(missions.size(), 1u);
    EXPECT_EQ(missions[0].missionID, 1);
    // The second entry with ID 1 asks for 5, so a 2 here proves that the first listing was kept
    // and not overwritten.
    EXPECT_EQ(missions[0].missionRequireCount, 2);
    EXPECT_EQ(missions[0].missionRewardAmount, 5) << "the first item's count when not given";
    const std::string file = "DailyMissionManager: Rewards/missions.json: ";
    // The whole list is compared, so order and number count too: one message per bad entry, in
    // file order. An entry is named by its ID where it has one, and otherwise by its place counted
    // from 1, which makes the mission without an ID entry 5 and the bare 7 entry 8.
    EXPECT_EQ(
        logs.Messages(LogLevel::Error),
        (std::vector<std::string>{
            file + "mission 2: \"missionRewardItem\" is an empty reward list; left out",
            file + "mission 3: needs a missionRequireCount of 1 or more (it has 0); left out",
            file + "mission 4: \"missionRewardItem\": unknown item type \"Diamond\"; left out",
            file + "entry 5: \"missionID\" is missing; left out",
            file + "mission 1: is listed twice; the second is left out",
            file + "mission 6: \"missionRewardItem\": a Coin item needs an itemCount of 1 or "
                   "more; left out",
            file + "entry 8: not an object; left out",
        }));
}

TEST(RewardContentTest, BadOffersAreLeftOutWithWhatIsWrong) {
    enginetest::TempFolder folder;
    engine::ContentFolder content(folder.Path());
    // The extra fields follow a comma, so they must not be empty, or the object would end in a
    // comma and the whole file would not be JSON.
    auto offer = [](int id, const std::string& more) {
        return "{\"itemID\": " + std::to_string(id) + R"(, "itemList": [)" + kGem + "], " + more +
               "}";
    };
    // Offer 3 gives no purchase limit, which reads as 0 and is refused because it resets daily.
    // The first offer gives none either, but it has no cycle, so it is kept.
    folder.Write("Rewards/coinexchange.json",
                 "{\"offers\": [" + offer(1, R"("cost": 40)") + ", " + offer(2, R"("cost": 0)") +
                     ", " + offer(3, R"("cost": 10, "dailyReset": true)") + ", " +
                     offer(4, R"("cost": 10, "itemSprite": "../secret.png")") + ", " +
                     offer(5, R"("cost": 10, "weeklyReset": "yes")") + ", " +
                     offer(1, R"("cost": 10)") + "]}");
    LogCapture logs;
    const auto offers = ReadCoinExchangeOffers(&content);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].itemID, 1);
    // The later offer with ID 1 costs 10; 40 shows that the first one stands.
    EXPECT_EQ(offers[0].cost, 40);
    EXPECT_FALSE(offers[0].dailyReset || offers[0].weeklyReset) << "no cycle: no limit";
    const std::string file = "CoinExchangeManager: Rewards/coinexchange.json: ";
    EXPECT_EQ(logs.Messages(LogLevel::Error),
              (std::vector<std::string>{
                  file + "offer 2: needs a cost of 1 or more (it has 0); left out",
                  file + "offer 3: a daily or weekly offer needs an itemPurchaseLimit of 1 or "
                         "more (it has 0); left out",
                  file + "offer 4: the picture \"../secret.png\" is not a path inside the content "
                         "folder; left out",
                  file + "offer 5: \"weeklyReset\" is not true or false; left out",
                  file + "offer 1: is listed twice; the second is left out",
              }));
}

// Unlike missions and offers, where one bad entry is dropped and the rest are kept, a single fault
// here empties the list. A player is thus never paid part of a day or part of a gift.
TEST(RewardContentTest, ACalendarOrAGiftThatCannotBePaidWholeIsNoneAtAll) {
    // The errors are the beginnings of the expected messages, in the order in which the two
    // readers are called: the calendar first, then the member's gift.
    struct Case {
        const char* what;
        std::string dailyLogin;
        std::string memberReward;
        std::vector<std::string> errors;
    };
    // Six sound days, so that the number of days is the only thing wrong with this calendar.
    std::string sixDays = "{\"days\": [";
    for (int d = 0; d < 6; ++d)
        sixDays += std::string(d ? ", " : "") + R"({"rewardContent": [)" + kGem + "]}";
    sixDays += "]}";
    // A calendar that is JSON but breaks a rule gives two messages, the fault and then the result.
    // Text that is not JSON gives one, so the last case expects two errors in all and the others
    // three.
    const Case cases[] = {
        {"six days, an empty gift",
         sixDays,
         R"({"membershipDailyRewardContent": []})",
         {"DailyLoginRewardManager: Rewards/dailylogin.json: the calendar has 6 days, not 7",
          "DailyLoginRewardManager: no login calendar; the days stay due until it is mended",
          "MembershipRewardManager: Rewards/memberreward.json: \"membershipDailyRewardContent\" is "
          "an empty reward list; the member reward is not offered"}},
        {"a bad day, a gift of an unnamed frame",
         R"({"days": [{"rewardContent": [{"itemType": "Gem"}]}]})",
         R"({"membershipDailyRewardContent": [{"itemType": "ProfileFrame"}]})",
         {"DailyLoginRewardManager: Rewards/dailylogin.json: day 1: \"rewardContent\": a Gem item "
          "needs an itemCount of 1 or more",
          "DailyLoginRewardManager: no login calendar; the days stay due until it is mended",
          "MembershipRewardManager: Rewards/memberreward.json: \"membershipDailyRewardContent\": a "
          "ProfileFrame item needs an itemName; the member reward is not offered"}},
        {"not JSON, and missing",
         "{\"days\": [",
         "",
         {"DailyLoginRewardManager: Rewards/dailylogin.json: not JSON: ",
          "MembershipRewardManager: Rewards/memberreward.json: the file is missing from the "
          "content folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a gift file written by one case cannot be found by the
        // case that needs it missing.
        enginetest::TempFolder folder;
        engine::ContentFolder content(folder.Path());
        folder.Write("Rewards/dailylogin.json", c.dailyLogin);
        // An empty string means that the file is not written at all, which is another case than a
        // file with nothing in it.
        if (!c.memberReward.empty()) folder.Write("Rewards/memberreward.json", c.memberReward);
        LogCapture logs;
        EXPECT_TRUE(ReadDailyLoginRewards(&content).empty());
        EXPECT_TRUE(ReadMemberReward(&content).empty());
        const auto errors = logs.Messages(LogLevel::Error);
        // This one has to stop the test: the loop below uses the same index for both lists and
        // would run past the end of the shorter one.
        ASSERT_EQ(errors.size(), c.errors.size());
        // Only the beginning is compared, because the message for broken JSON goes on after its
        // colon with details that the test does not fix.
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_TRUE(errors[i].starts_with(c.errors[i])) << errors[i];
    }
}

// Two kinds of absence are told apart. A content folder without a Rewards folder is a normal state
// and is noted at Info level, while having no content folder at all is an error. Both give empty
// lists.
TEST(RewardContentTest, ContentWithoutRewardsHasNoneAndSaysSoQuietly) {
    enginetest::TempFolder folder;
    engine::ContentFolder content(folder.Path());
    LogCapture logs;
    EXPECT_TRUE(ReadDailyMissions(&content).empty());
    EXPECT_TRUE(ReadCoinExchangeOffers(&content).empty());
    // Has to come before the null read below, which logs an error into the same capture.
    EXPECT_TRUE(logs.Messages(LogLevel::Error).empty());
    EXPECT_TRUE(logs.ContainsAt(
        LogLevel::Info, "DailyMissionManager: the content has no Rewards folder; no rewards"));
    EXPECT_TRUE(ReadDailyMissions(nullptr).empty());
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Error,
                                "DailyMissionManager: Rewards/missions.json: the "
                                "game has no content folder"));
}

}  // namespace
}  // namespace rewardstest
