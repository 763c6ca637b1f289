// The phone messenger on the real gameplay scene: bubbles (six at most), the two reply
// buttons with their prices and records, the reply area's real-time guard and the
// resume of an open chat.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenes/gameplay/Messenger.h"
#include "story/MessengerChoiceSlot.h"
#include "story/MessengerManager.h"
#include "story/MessengerSlot.h"
#include "tests/story/GameplayTestWorld.h"
#include "tests/support/RunCommand.h"

namespace storytest {
namespace {

// Builds story chapters as JSON rows, plays them in a headless gameplay scene and checks the chat
// through its manager, its widgets and the stored preferences. Small helpers each write one row,
// and Rows joins them into the script that Play stores as chapter 1 of book 1. A test then
// alternates between waiting until the chat accepts a tap or a reply and tapping by widget path.
// Rows count from 0, which is what resume positions and logged warnings refer to. One test runs
// the command line story tool on the same kind of rows instead of the scene.
std::string Messenger(const std::string& value, const std::string& contact = "") {
    return R"({"command":"messenger","commandValue":")" + value + R"(","content":")" + contact +
           R"("})";
}
std::string Line(const std::string& speaker, const std::string& text) {
    return R"({"command":"character","commandValue":")" + speaker + R"(","content":")" + text +
           R"("})";
}
// The texts go into the JSON unescaped, so a quote or backslash in an argument would break the
// row. The price is passed as text, which lets a test write values such as "-2147483648" exactly
// as a script would hold them.
std::string Reply(const std::string& price, const std::string& text, const std::string& jump,
                  const std::string& tag) {
    return R"({"command":"choice","commandValue":")" + price + R"(","content":")" + text +
           R"(","choiceJumpTag":")" + jump + R"(","itemTag":")" + tag + R"("})";
}
// A reply whose jump equals this content continues the chapter from here.
std::string Tag(const std::string& tag) {
    return R"({"command":"tag","content":")" + tag + R"("})";
}
// Scripts with branches put this row at the end of each branch, so that one reply's lines do not
// run on into the lines of the next tag.
const std::string kEnd = R"({"command":"completechapter"})";

// The length test puts a comma before every row but the first: while out is just "[" its size is
// 1. Two rows a and b give "[a,b]", and no rows give "[]".
std::string Rows(const std::vector<std::string>& rows) {
    std::string out = "[";
    for (const auto& r : rows) out += (out.size() > 1 ? "," : "") + r;
    return out + "]";
}

class MessengerTest : public ::testing::Test {
  protected:
    // The chapter and the saved progress are both written before the game starts. A resumeAt of 0
    // stores nothing, so the chapter begins at its first row; 3 stores progress at the fourth row.
    void Play(const std::vector<std::string>& rows, int resumeAt = 0) {
        game.WriteBook(1, {Rows(rows)});
        if (resumeAt > 0) game.prefs.SetInt("chapterProgress_Book1Ch1", resumeAt);
        game.Start(1, 1);
    }
    // Dereferences the manager's static instance, so call it only once a game has been started.
    MessengerManager& Chat() { return *MessengerManager::instance; }
    MessengerChoiceSlot& Button(int i) { return *Chat().messengerChoiceText[i]; }
    // Texts in list order, oldest first, so back() is the newest bubble. An empty list has no
    // back(), so wait for a line before asking for it.
    std::vector<std::string> Bubbles() {
        std::vector<std::string> texts;
        for (MessengerSlot* slot : Chat().messengerSlotList)
            texts.push_back(slot->messageContent->text);
        return texts;
    }
    // Gives up after 10 seconds and returns false, so wrap the call in an assertion; otherwise the
    // test would go on with a chat that is not ready.
    bool WaitForTap() {
        return game.W().FastForwardUntil([&] { return Chat().IsWaitingForTap(); }, 10);
    }
    bool WaitForReply() {
        return game.W().FastForwardUntil([&] { return Chat().IsWaitingForReply(); }, 10);
    }
    bool TapNext() { return game.W().Tap(scenes::kMessengerNextPath); }
    bool TapReply(int i) { return game.W().Tap(scenes::MessengerReplyPath(i)); }
    // The fallback of -1 keeps a missing count apart from an empty wallet.
    int Gems() { return game.prefs.GetInt("PlayerGem", -1); }
    // The widget's centre lies on the 1080 x 1920 screen.
    bool OnScreen(const std::string& path) {
        auto point = game.W().TapPointOf(path);
        return point && point->x >= 0 && point->x <= 1080 && point->y >= 0 && point->y <= 1920;
    }

    GameplayTestWorld game;
};

TEST_F(MessengerTest, TheSeventhBubbleDropsTheFirstAndTheDialogueBoxStaysAside) {
    std::vector<std::string> rows = {Messenger("start", "Mia")};
    for (int i = 1; i <= 7; ++i) rows.push_back(Line(i % 2 ? "player" : "Mia", std::to_string(i)));
    rows.push_back(Messenger("end"));
    rows.push_back(Line("narrator", "After"));
    rows.push_back(kEnd);
    Play(rows);

    for (int i = 1; i <= 7; ++i) {
        ASSERT_TRUE(WaitForTap()) << i;
        EXPECT_FALSE(game.NextVisible()) << "the dialogue box does nothing for chat lines";
        // The seventh line stays untapped here, because the next tap runs the row that ends the
        // chat and the bubbles must be inspected before that.
        if (i < 7) {
            ASSERT_TRUE(TapNext());
        }
    }
    EXPECT_EQ(Chat().messengerName->text, "Mia");
    // Seven lines with room for six leave 2 to 7.
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"2", "3", "4", "5", "6", "7"}));
    // The list has already dropped the first bubble; one more frame is run before the children of
    // the scene object are counted.
    game.W().Step();
    ASSERT_EQ(Chat().messengerSlotSpawnPos->ChildCount(), 6u) << "the first bubble is destroyed";
    const auto* newest = Chat().messengerSlotSpawnPos->Child(5);
    EXPECT_EQ(newest->Name(), "PlayerBubble") << "line 7 is the player's";
    EXPECT_EQ(Chat().messengerSlotSpawnPos->Child(4)->Name(), "NPCBubble");

    ASSERT_TRUE(TapNext());
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "After");
    EXPECT_FALSE(Chat().ReadMessengerStatus());
    EXPECT_FALSE(Chat().messengerPanel->activeSelf());
    // Ending the chat also empties the list, so no bubble carries over into a later chat.
    EXPECT_TRUE(Chat().messengerSlotList.empty());
}

TEST_F(MessengerTest, AThirdReplyIsRefusedAndATapWithinTheAnimationIsIgnored) {
    // Rows 2 to 4 are the replies. "No" jumps to tag b at row 9, so the lines of tag a, which come
    // first in the script, must be skipped.
    Play({Messenger("start", "Leo"), Line("Leo", "Coming?"), Reply("0", "Yes", "a", "r1"),
          Reply("0", "No", "b", "r2"), Reply("0", "Maybe", "a", "r3"), Tag("a"),
          Line("player", "On my way"), Messenger("end"), kEnd, Tag("b"), Line("player", "Sorry"),
          Messenger("end"), kEnd});
    ASSERT_TRUE(WaitForTap());
    ASSERT_TRUE(TapNext());
    ASSERT_TRUE(WaitForReply());
    EXPECT_TRUE(game.W().Logs().ContainsAt(
        engine::LogLevel::Warning,
        "Messenger only support 2 choices, new choices wont be spawning"));
    // Doubles as the count of filled buttons: two after this group, with the third reply not
    // counted, and 0 again once a reply is taken.
    EXPECT_EQ(Chat().messengerChoiceAssignIndex, 2);
    EXPECT_EQ(Button(0).choiceContent->text, "Yes");
    EXPECT_EQ(Button(1).choiceContent->text, "No");
    EXPECT_FALSE(Button(1).choiceCostObj->activeSelf()) << "a free reply shows no price";

    ASSERT_TRUE(TapReply(1));
    // The key joins the book and chapter with the reply's item tag, here r2. The default of 0
    // means not recorded.
    EXPECT_EQ(game.prefs.GetInt("purchasedChoice_Book1Ch1r2", 0), 1)
        << "a free reply is recorded as well";
    EXPECT_EQ(Chat().messengerChoiceAssignIndex, 0);
    ASSERT_TRUE(Chat().nextCommandButton->activeSelf());
    EXPECT_EQ(Bubbles().back(), "Sorry") << "the reply jumped to its tag";
    EXPECT_TRUE(Chat().ieRunningMessengerChoiceAnimation);
    // The tap itself succeeds, since the button is active and can be hit; what has to be ignored
    // is its effect. Had it counted, the following row would have closed the chat.
    ASSERT_TRUE(TapNext());
    EXPECT_TRUE(Chat().nextCommandButton->activeSelf()) << "a tap during the 0.6 s is ignored";
    EXPECT_TRUE(Chat().ReadMessengerStatus());

    // Once the animation is over the same tap works and leads through the end of the chat to the
    // end of the chapter.
    ASSERT_TRUE(WaitForTap());
    ASSERT_TRUE(TapNext());
    game.W().FastForwardUntil(
        [&] { return game.Story().State() == StoryCommandManager::ChapterState::Completed; }, 5);
    EXPECT_EQ(game.Story().State(), StoryCommandManager::ChapterState::Completed);
    EXPECT_FALSE(Chat().ReadMessengerStatus());
}

TEST_F(MessengerTest, AReplyThatLeadsStraightIntoAnotherGroupOpensItsButtonsOnScreen) {
    // Both first replies jump to tag a, where the next group follows without a chat line between.
    // Only "Coffee" leads to tag c, so the last bubble tells which button of the second group was
    // taken.
    Play({Messenger("start", "Leo"), Reply("0", "Yes", "a", "r1"), Reply("0", "No", "a", "r2"),
          Tag("a"), Reply("0", "Tea", "b", "r3"), Reply("0", "Coffee", "c", "r4"), Tag("b"),
          Line("Leo", "Tea it is"), Messenger("end"), kEnd, Tag("c"), Line("Leo", "Coffee it is"),
          Messenger("end"), kEnd});
    ASSERT_TRUE(WaitForReply());
    ASSERT_TRUE(TapReply(0)) << game.W().LastInputError();
    EXPECT_EQ(Button(1).choiceContent->text, "Coffee") << "the second group is filled at once";
    // The texts are new but the buttons cannot be used yet. Tapping now, just because "Coffee" is
    // there, would be too early.
    EXPECT_FALSE(Chat().IsWaitingForReply()) << "not while the area closes and opens again";

    ASSERT_TRUE(WaitForReply());
    // Let the opening slide finish: the buttons must stand where a finger can reach them.
    game.W().StepSeconds(Chat().fadeDuration);
    // The state name alone would not prove that the buttons arrived, so their tap points are
    // checked against the screen as well.
    EXPECT_EQ(Chat().messengerChoiceAnimator->CurrentStateName(), "Open");
    EXPECT_TRUE(OnScreen(scenes::MessengerReplyPath(0)));
    EXPECT_TRUE(OnScreen(scenes::MessengerReplyPath(1)));
    ASSERT_TRUE(TapReply(1)) << game.W().LastInputError();
    ASSERT_TRUE(WaitForTap());
    EXPECT_EQ(Bubbles().back(), "Coffee it is");
    EXPECT_EQ(game.prefs.GetInt("purchasedChoice_Book1Ch1r4", 0), 1);
}

TEST(MessengerStorytoolTest, PlaysThroughTwoReplyGroupsBackToBack) {
    namespace fs = std::filesystem;
    // The tool is looked up below the folder named by the environment variable STORYGAME_BUILD, so
    // that variable must be set and the tool built before this test runs.
    const fs::path tool = fs::path(std::getenv("STORYGAME_BUILD")) / "app/storytool/storytool";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    enginetest::TempFolder folder;
    const fs::path script = folder.Path() / "chat.json";
    enginetest::WriteFileBytes(
        script,
        Rows({Messenger("start", "Leo"), Reply("0", "Yes", "a", "r1"), Reply("0", "No", "a", "r2"),
              Tag("a"), Reply("0", "Tea", "b", "r3"), Reply("0", "Coffee", "b", "r4"), Tag("b"),
              Line("Leo", "Good"), Messenger("end"), kEnd}));
    using testsupport::Quote;
    // Picks 1 and 2 answer the two groups in turn and count from 1, unlike the button indices
    // above. Error output is discarded, so only the play log is compared, and the data folder lies
    // inside the temporary one.
    auto run =
        testsupport::RunCommand(Quote(tool.string()) + " play --script " + Quote(script.string()) +
                                " --data " + Quote((folder.Path() / "data").string()) +
                                " --book 7 --chapter 1 --choose 1,2 2>/dev/null");
    EXPECT_EQ(run.status, 0);
    // Lines for replies and chat start with their row number: 1 and 2 for the first group, 4 and 5
    // for the second and 7 for "Good". Tag rows 3 and 6 print nothing.
    EXPECT_EQ(run.output,
              "1\tchoice\t1\t0\tYes\n2\tchoice\t2\t0\tNo\npick\t1\n"
              "4\tchoice\t1\t0\tTea\n5\tchoice\t2\t0\tCoffee\npick\t2\n"
              "7\tchat\tnpc\tGood\nend\t1\t1\n");
}

TEST_F(MessengerTest, APaidReplyIsFreeWhenTheChapterIsReplayed) {
    const std::vector<std::string> rows = {Messenger("start", "Leo"),
                                           Reply("0", "Bye", "a", "r1"),
                                           Reply("15", "Kiss", "b", "r2"),
                                           Tag("a"),
                                           Messenger("end"),
                                           kEnd,
                                           Tag("b"),
                                           Line("Leo", "Wow"),
                                           Messenger("end"),
                                           kEnd};
    Play(rows);
    ASSERT_TRUE(WaitForReply());
    EXPECT_TRUE(Button(1).choiceCostObj->activeSelf());
    EXPECT_EQ(Button(1).choiceCost->text, "15");
    // Price picks the look: a reply with a price gets the premium background with white text, a
    // free one black text.
    EXPECT_EQ(Button(1).choiceBG->sprite, Button(1).premiumBG);
    EXPECT_EQ(Button(1).choiceContent->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(Button(0).choiceContent->color, (engine::Color{0, 0, 0, 1}));
    ASSERT_TRUE(TapReply(1));
    // The test never sets the wallet, so 40 is the count the test world starts with, and 25
    // remain.
    EXPECT_EQ(Gems(), 40 - 15);
    ASSERT_TRUE(WaitForTap());
    EXPECT_EQ(Bubbles().back(), "Wow");
    // Only the running game ends here. The preferences belong to the fixture's world, so the
    // purchase of r2 and the 25 gems are still there at the next start.
    game.Quit();

    game.Start(1, 1);
    ASSERT_TRUE(WaitForReply());
    // The recorded purchase brings the price of 15 down to 0, while the background still shows
    // that the reply was a paid one.
    EXPECT_EQ(Button(1).cost, 0);
    EXPECT_FALSE(Button(1).choiceCostObj->activeSelf()) << "no price";
    EXPECT_EQ(Button(1).choiceBG->sprite, Button(1).premiumBG) << "the premium look stays";
    ASSERT_TRUE(TapReply(1));
    ASSERT_TRUE(WaitForTap());
    EXPECT_EQ(Bubbles().back(), "Wow");
    EXPECT_EQ(Gems(), 40 - 15) << "nothing paid the second time";
}

TEST_F(MessengerTest, AResumeReopensAnOpenChatEmptyAndLeavesAnEndedOneClosed) {
    const std::vector<std::string> rows = {Line("narrator", "A"),
                                           Messenger("start", "Mia"),
                                           Line("Mia", "B"),
                                           Line("player", "C"),
                                           Messenger("end"),
                                           Line("narrator", "D"),
                                           kEnd};
    struct Case {
        int resumeAt;
        bool open;
    } cases[] = {{3, true}, {5, false}};
    // Resuming at row 3 lies after the start at row 1 and before the end at row 4, so the chat is
    // open; at row 5 it has ended.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resumeAt);
        // Each case gets a world of its own, so no progress or bubbles leak from one into the
        // next; the fixture's game is not started here.
        GameplayTestWorld fresh;
        fresh.WriteBook(1, {Rows(rows)});
        fresh.prefs.SetInt("chapterProgress_Book1Ch1", c.resumeAt);
        fresh.Start(1, 1);
        auto& chat = *MessengerManager::instance;
        if (c.open) {
            ASSERT_TRUE(fresh.W().FastForwardUntil([&] { return chat.IsWaitingForTap(); }, 10));
            EXPECT_EQ(chat.messengerName->text, "Mia");
            // Row 2 ("B") was passed before the resume, so row 3 ("C") is the only bubble.
            ASSERT_EQ(chat.messengerSlotList.size(), 1u) << "earlier bubbles are not restored";
            EXPECT_EQ(chat.messengerSlotList[0]->messageContent->text, "C");
        } else {
            ASSERT_TRUE(fresh.WaitForLine());
            EXPECT_EQ(fresh.LineText(), "D");
            EXPECT_FALSE(chat.ReadMessengerStatus());
            EXPECT_FALSE(chat.messengerPanel->activeSelf());
        }
    }
}

// A negative price is an authoring mistake, never a payment to the player: the reply
// is free, with one warning naming the row. And a free reply needs no gems, even when
// the wallet holds a count below zero (left by an older build or an edit).
TEST_F(MessengerTest, ANegativePriceIsFreeAndAFreeReplyNeedsNoGems) {
    struct Case {
        const char* price;
        int gems;
        bool warned;
    };
    for (const Case& c :
         {Case{"-100000", 40, true}, Case{"-2147483648", 40, true}, Case{"0", -5, false}}) {
        SCOPED_TRACE(::testing::Message() << c.price << " with " << c.gems << " gems");
        GameplayTestWorld fresh;
        fresh.prefs.SetInt("PlayerGem", c.gems);
        fresh.WriteBook(1, {Rows({Messenger("start", "Leo"), Reply(c.price, "Hi", "a", "r1"),
                                  Reply("0", "Bye", "a", "r2"), Tag("a"), Line("Leo", "Hey"),
                                  Messenger("end"), kEnd})});
        fresh.Start(1, 1);
        auto& chat = *MessengerManager::instance;
        ASSERT_TRUE(fresh.W().FastForwardUntil([&] { return chat.IsWaitingForReply(); }, 10));
        MessengerChoiceSlot& button = *chat.messengerChoiceText[0];
        EXPECT_EQ(button.cost, 0);
        EXPECT_FALSE(button.choiceCostObj->activeSelf());
        EXPECT_EQ(button.choiceBG->sprite, button.normalBG);
        const std::string warning = std::string("MessengerManager: row 1 (choice): price \"") +
                                    c.price + "\" is below 0, the option is free";
        // Exactly one warning is expected, so a repeated one fails as well, and the ordinary price
        // of 0 must give none.
        EXPECT_EQ(fresh.W().Logs().Count(warning), c.warned ? 1 : 0);

        ASSERT_TRUE(fresh.W().Tap(scenes::MessengerReplyPath(0)));
        ASSERT_TRUE(fresh.W().FastForwardUntil([&] { return chat.IsWaitingForTap(); }, 10));
        EXPECT_EQ(chat.messengerSlotList.back()->messageContent->text, "Hey");
        // None of the cases uses 0 gems, so the fallback of 0 cannot pass for an unchanged wallet.
        EXPECT_EQ(fresh.prefs.GetInt("PlayerGem", 0), c.gems) << "nothing paid either way";
        EXPECT_EQ(fresh.prefs.GetInt("purchasedChoice_Book1Ch1r1", 0), 1);
    }
}

}  // namespace
}  // namespace storytest
