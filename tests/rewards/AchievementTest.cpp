// Achievements: the rows of a fresh player, the tiers of a counter claimed one after
// another, a book completed by its last chapter and claimed for good, premium choices
// counted by the story itself (tier 2 at the tenth), the language of the rows, and
// stored data a claim must not trust.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "scenes/gameplay/ChoicePanel.h"
#include "story/ChoiceManager.h"
#include "story/LanguageManager.h"
#include "story/StoryCommandManager.h"
#include "tests/rewards/RewardsTestWorld.h"

namespace rewardstest {
namespace {

using engine::LogLevel;

// A chapter of `choices` questions, each with one option costing `cost` gems (its own
// tag, so each counts once), then the chapter's end.
std::string ChoiceChapter(const std::string& name, int choices, int cost) {
    // With name "a" and two choices the tags are a1 and a2. Every question ends in a comma, which
    // is valid JSON only because the completechapter row always closes the array; with no choices
    // that row stands alone.
    std::string rows = "[";
    for (int i = 1; i <= choices; ++i) {
        const std::string tag = name + std::to_string(i);
        // Three rows per question: the question, its one option, and the tag the option jumps to.
        // The tag follows directly, so the story runs straight on to the next question.
        rows += R"({"command":"choiceq","commandValue":"Ethan","content":"Well?"},)"
                R"({"command":"choice","commandValue":")" +
                std::to_string(cost) + R"(","content":"Yes","choiceJumpTag":")" + tag +
                R"(","itemTag":")" + tag + R"("},{"command":"tag","content":")" + tag + R"("},)";
    }
    return rows + R"({"command":"completechapter"}])";
}

class AchievementTest : public ::testing::Test {
  protected:
    AchievementTest() {
        // Book 1 needs two chapters, so reading the first must not complete it. The IDs 1 and 3
        // leave a gap, which shows that rows go by book ID and not by position.
        game.Catalogue({librarytest::Book(1, "Moonlit").Chapters(2),
                        librarytest::Book(3, "Winter").Chapters(1)},
                       librarytest::LibraryTestWorld::Shelf(false, {"All"}, {1, 3}));
    }
    void Open() {
        game.Launch(RewardsWorld::January(4), true);
        game.OpenTab(DailyMissionDisplayManager::kAchievementTab);
    }
    std::string Row(const std::string& row, const std::string& part) {
        return AchievementRow(row) + "/" + part;
    }
    // Reads the text on screen, not the stored counter, so a row that was not refreshed shows up
    // as a failure.
    std::string Progress(const std::string& row) { return game.TextOf(Row(row, "Progress")); }
    bool Claimable(const std::string& row) { return game.Interactable(Row(row, "Claim")); }
    // Names of the visible rows from top to bottom. Inactive ones are skipped, so a book already
    // claimed does not appear.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        engine::GameObject* list =
            game.Find(std::string(kPage) + "/Achievements/List/Viewport/Content");
        for (size_t i = 0; i < list->ChildCount(); ++i)
            if (list->Child(i)->activeSelf()) names.push_back(list->Child(i)->Name());
        return names;
    }
    // Plays a chapter in the real gameplay scene, taking every option, then returns to
    // the library's achievements.
    void Read(int book, int chapter) {
        // These statics tell the Gameplay scene what to play, so they must be set before it is
        // loaded.
        StoryCommandManager::bookID = book;
        StoryCommandManager::bookChapterNumber = chapter;
        game.W().LoadScene("Gameplay");
        // Looks the instance up at every call instead of keeping a pointer, so it reads the
        // manager of the scene now running.
        auto done = [] {
            return StoryCommandManager::instance->State() ==
                   StoryCommandManager::ChapterState::Completed;
        };
        // Each pass runs the story until it waits for a choice or the chapter ends, then takes the
        // first option. The limit of 20 turns a stuck story into a failure instead of an endless
        // loop.
        while (!done()) {
            ASSERT_TRUE(game.W().FastForwardUntil(
                [&] { return done() || ChoiceManager::instance->IsWaitingForSelection(); }, 20));
            if (done()) break;
            ASSERT_TRUE(game.Tap(scenes::ChoiceSlotPath(0)));
        }
        game.Revisit();
        // Opening the tab again after the return is what brings the rows up to date with the
        // chapter just read.
        game.OpenTab(DailyMissionDisplayManager::kAchievementTab);
    }
    RewardsWorld game;
};

TEST_F(AchievementTest, AFreshPlayerSeesEveryRowAtZeroAndNoneToClaim) {
    Open();
    // With nothing to claim the rows keep their basic order: the three counters, then the books by
    // ID.
    EXPECT_EQ(Order(), (std::vector<std::string>{"PremiumOutfit", "PremiumChoice", "NormalChoice",
                                                 "Book1", "Book3"}));
    struct Case {
        const char* row;
        const char* content;
        const char* progress;
        const char* reward;
    };
    const Case rows[] = {
        {"PremiumOutfit", "Unlock premium outfits", "0 / 5", "15"},
        {"PremiumChoice", "Make premium choices", "0 / 5", "15"},
        {"NormalChoice", "Make story choices", "0 / 30", "2"},
        {"Book1", "Finish \u201CMoonlit\u201D", "0 / 1", "30"},
        {"Book3", "Finish \u201CWinter\u201D", "0 / 1", "30"},
    };
    for (const Case& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(game.TextOf(Row(r.row, "Content")), r.content);
        EXPECT_EQ(Progress(r.row), r.progress);
        EXPECT_FLOAT_EQ(game.Bar(Row(r.row, "Bar")), 0);
        EXPECT_EQ(game.TextOf(Row(r.row, "Reward/Amount")), r.reward);
        EXPECT_FALSE(Claimable(r.row));
    }

    // In Spanish, once the tab shows again.
    LanguageManager::instance->ChangeLangIndex(2);
    // The rows take their language when the tab is shown, so the test leaves for the missions and
    // comes back.
    game.OpenTab(DailyMissionDisplayManager::kMissionTab);
    game.OpenTab(DailyMissionDisplayManager::kAchievementTab);
    EXPECT_EQ(game.TextOf(Row("PremiumChoice", "Content")), "Toma decisiones premium");
    // Only the sentence and its quotation marks are translated; the book's title stays as the
    // catalogue has it.
    EXPECT_EQ(game.TextOf(Row("Book3", "Content")), "Termina \u00ABWinter\u00BB");
}

TEST_F(AchievementTest, TwelvePremiumChoicesPayTwoTiersOneClaimAtATime) {
    // Stored before the launch. Tiers come every 5 choices, so 12 passes the tiers at 5 and 10 but
    // not the one at 15.
    game.prefs.SetInt("Achievement_UnlockPremiumChoice", 12);
    Open();
    // The count is shown as it is, not cut to the goal, so the player can see that more than one
    // tier is waiting.
    EXPECT_EQ(Progress("PremiumChoice"), "12 / 5");
    EXPECT_EQ(Order().front(), "PremiumChoice") << "claimable rows come first";
    struct Claim {
        const char* progress;
        bool claimable;
        int gems;
    };
    engine::LogCapture logs;
    // From 40 gems, the first claim gives 55 and moves the goal to 10, which 12 still meets. The
    // second gives 70 and a goal of 15, which it does not.
    for (const Claim& c : {Claim{"12 / 10", true, 55}, Claim{"12 / 15", false, 70}}) {
        SCOPED_TRACE(c.progress);
        ASSERT_TRUE(game.Tap(Row("PremiumChoice", "Claim")));
        EXPECT_EQ(Progress("PremiumChoice"), c.progress);
        EXPECT_EQ(Claimable("PremiumChoice"), c.claimable);
        EXPECT_EQ(game.Gems(), c.gems);
    }
    // The number after the underscore is the tier that was paid, so each tier must be logged
    // exactly once.
    EXPECT_EQ(logs.Count("AchievementManager: achievement 502_1 claimed"), 1);
    EXPECT_EQ(logs.Count("AchievementManager: achievement 502_2 claimed"), 1);
    // The button of a tier not reached pays nothing, pressed or called.
    EXPECT_FALSE(AchievementManager::instance->RewardPlayer_UnlockPremiumChoice());
    EXPECT_EQ(game.Gems(), 70);
    // The stored value is the next tier to claim and counts as 1 when missing: two claims take it
    // from 1 to 3.
    EXPECT_EQ(game.prefs.GetInt("Achievement_Tier_UnlockPremiumChoice", 1), 3);
    EXPECT_EQ(game.prefs.GetInt("Achievement_UnlockPremiumChoice", 0), 12) << "never lowered";
}

TEST_F(AchievementTest, TheStoryCountsPremiumChoicesAndTheLastChapterCompletesTheBook) {
    game.realGameplay = true;
    // Nine choices here and one in chapter 2: the first chapter passes tier 1 at 5 but stays one
    // short of tier 2 at 10.
    game.Write("Books/1/chapter1.json", ChoiceChapter("a", 9, 1));
    game.Write("Books/1/chapter2.json", ChoiceChapter("b", 1, 1));
    Open();
    Read(1, 1);
    EXPECT_EQ(Progress("PremiumChoice"), "9 / 5");
    EXPECT_EQ(Progress("Book1"), "0 / 1") << "chapter 1 of 2";
    ASSERT_TRUE(game.Tap(Row("PremiumChoice", "Claim")));
    // The claim raises the goal from 5 to 10 and leaves the count at 9, so the button goes off
    // again.
    EXPECT_EQ(Progress("PremiumChoice"), "9 / 10");
    EXPECT_FALSE(Claimable("PremiumChoice"));

    // The tenth premium choice reaches tier 2, and the book's last chapter its row.
    Read(1, 2);
    EXPECT_EQ(Progress("PremiumChoice"), "10 / 10");
    EXPECT_TRUE(Claimable("PremiumChoice"));
    EXPECT_EQ(Progress("Book1"), "1 / 1");
    EXPECT_FLOAT_EQ(game.Bar(Row("Book1", "Bar")), 1);
    // Each claimable row is moved to the front as it is filled in. Book1 is filled in after
    // PremiumChoice and so ends above it, while the other rows keep their order.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Book1", "PremiumChoice", "PremiumOutfit",
                                                 "NormalChoice", "Book3"}))
        << "the last claimable row assigned comes first";
    // The same reading feeds the daily missions: 9 + 1 choices and two finished chapters.
    EXPECT_EQ(game.Progress(DailyMissionManager::kMissionChoice), 10);
    EXPECT_EQ(game.Progress(DailyMissionManager::kMissionChapter), 2);
    // 40 at the start, less ten choices at 1 gem each, plus 15 for tier 1, makes 45.
    EXPECT_EQ(game.Gems(), 40 - 10 + 15);

    engine::LogCapture logs;
    ASSERT_TRUE(game.Tap(Row("Book1", "Claim")));
    // A book has a single reward, so its row disappears once claimed, where a counter's row moves
    // on to its next tier.
    EXPECT_FALSE(game.Active(AchievementRow("Book1")));
    EXPECT_EQ(logs.Count("AchievementManager: achievement 01 claimed"), 1);
    EXPECT_EQ(game.Gems(), 45 + 30);

    // Replaying the last chapter changes nothing: the row stays gone, the choice was bought.
    Read(1, 2);
    EXPECT_FALSE(game.Active(AchievementRow("Book1")));
    // The option bought before is neither counted nor charged a second time: the count stays at 10
    // and the gems at 45 + 30 = 75.
    EXPECT_EQ(Progress("PremiumChoice"), "10 / 10");
    EXPECT_FALSE(AchievementManager::instance->RewardPlayer_CompleteBook(1));
    EXPECT_EQ(game.Gems(), 75);
}

TEST_F(AchievementTest, AClaimDoesNotTrustAnEmptyRewardOrAnEditedTier) {
    game.Write("Rewards/achievements.json",
               R"({"completeBookRewardItem": [], "premiumOutfitRewardItem": [{"itemType": "Gem",
                   "itemCount": 15}], "premiumChoiceRewardItem": [{"itemType": "Gem", "itemCount":
                   15}], "normalChoiceRewardItem": [{"itemType": "Key", "itemCount": 2}]})");
    // Book 3 is finished, so only the empty reward list can hold its claim back. The outfit count
    // of 4 is below the first goal of 5.
    game.prefs.SetInt("Achievement_CompleteBook_3", 1);
    game.prefs.SetInt("Achievement_UnlockPremiumOutfit", 4);
    game.prefs.SetInt("Achievement_Tier_UnlockPremiumOutfit", -100);
    engine::LogCapture logs;
    Open();
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Error,
                                "AchievementManager: Rewards/achievements.json: "
                                "\"completeBookRewardItem\" is an empty reward list; that "
                                "achievement cannot be claimed"));
    EXPECT_EQ(Progress("Book3"), "1 / 1");
    EXPECT_EQ(game.TextOf(Row("Book3", "Reward/Amount")), "");
    EXPECT_FALSE(Claimable("Book3")) << "nothing to pay: the claim waits for a mended list";
    EXPECT_FALSE(AchievementManager::instance->RewardPlayer_CompleteBook(3));
    // The refused claim leaves no mark behind, so the reward can still be paid once the list has
    // something in it.
    EXPECT_EQ(game.prefs.GetInt("Achievement_Claim_CompleteBook_3", 0), 0);

    // A tier below 1 would be claimable again after every claim.
    EXPECT_EQ(Progress("PremiumOutfit"), "4 / 5");
    EXPECT_FALSE(Claimable("PremiumOutfit"));
    EXPECT_FALSE(AchievementManager::instance->RewardPlayer_UnlockPremiumOutfit());
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Error,
                                "AchievementManager: the stored premium outfit "
                                "tier is -100, not a tier; nothing is paid"));
    // Still the 40 gems of the start: neither refused claim paid anything.
    EXPECT_EQ(game.Gems(), 40);
}

}  // namespace
}  // namespace rewardstest
