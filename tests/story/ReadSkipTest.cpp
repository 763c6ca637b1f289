// Skipping what was read, on the real gameplay scene: the rows seen are kept per
// chapter; the switch runs through them and stops at the first line not seen, at a
// (paid) choice, before a reward it would pass, and under a panel; an edited chapter
// forgets what was seen rather than skip lines the player never read.
#include <gtest/gtest.h>

#include "story/ChoiceManager.h"
#include "story/ReadSkipManager.h"
#include "story/SeenRows.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

std::string Line(const std::string& text) {
    return R"({"command":"character","commandValue":"Ethan","content":")" + text + R"("})";
}
std::string Rows(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& r : rows) out += (out.empty() ? "" : ",") + r;
    return out;
}
const std::string kPaidChoices =
    R"({"command":"choiceq","commandValue":"Ethan","content":"Dance?"},)"
    R"({"command":"choice","commandValue":"0","content":"No","choiceJumpTag":"e","itemTag":"c1"},)"
    R"({"command":"choice","commandValue":"20","content":"Yes","choiceJumpTag":"e","itemTag":"c2"},)"
    R"({"command":"tag","content":"e"})";
const std::string kReward = R"({"command":"systemawardrubies","content":"5","itemTag":"gift1"})";

class ReadSkipTest : public ::testing::Test {
  protected:
    ReadSkipManager& Skip() { return *ReadSkipManager::instance; }
    bool SkipLit() { return game.W().Find("Canvas/TopBar/Skip/On")->activeSelf(); }
    // Reads the chapter's first `lines` lines (the last one stays on screen), then
    // leaves and starts the chapter over from its first row.
    void ReadThenStartOver(const std::string& rows, int lines) {
        game.Play(rows);
        for (int i = 1; i < lines; ++i) game.TapThrough();
        ASSERT_TRUE(game.WaitForLine());
        game.Quit();
        game.prefs.DeleteKey("chapterProgress_Book1Ch1");
        game.prefs.DeleteKey("chapterProgressMark_Book1Ch1");
        game.Start(1, 1);
        ASSERT_TRUE(game.WaitForLine());
    }
    void SwitchOn() {
        ASSERT_TRUE(game.W().Tap("Canvas/TopBar/Skip")) << game.W().LastInputError();
    }
    // Runs until skipping has turned itself off.
    bool RunUntilSkipStops(double seconds = 10) {
        return game.W().FastForwardUntil([&] { return !Skip().IsSkipping(); }, seconds);
    }
    GameplayTestWorld game;
};

TEST(SeenRowsTest, ARecordReadsBackOnlyForItsOwnChapter) {
    SeenRows seen(0xabcdef);
    EXPECT_TRUE(seen.Add(0));
    EXPECT_TRUE(seen.Add(5));
    EXPECT_TRUE(seen.Add(130));
    EXPECT_FALSE(seen.Add(5)) << "already there";
    EXPECT_FALSE(seen.Add(-1));
    const std::string text = seen.ToText();
    EXPECT_EQ(text, "v1:0000000000abcdef:12" + std::string(30, '0') + "4");

    const SeenRows back = SeenRows::FromText(text, 0xabcdef);
    for (int row : {0, 5, 130}) EXPECT_TRUE(back.Has(row)) << row;
    for (int row : {1, 4, 129, 131, 100000, -3}) EXPECT_FALSE(back.Has(row)) << row;
    // A record read back goes on growing as one made in this session.
    SeenRows more = back;
    EXPECT_TRUE(more.Add(7));
    EXPECT_TRUE(more.Add(141));
    EXPECT_TRUE(seen.Add(141));
    EXPECT_TRUE(seen.Add(7));
    EXPECT_EQ(more.ToText(), seen.ToText());
    EXPECT_EQ(more.ToText(), "v1:0000000000abcdef:1a" + std::string(30, '0') + "4002");

    for (const std::string& other :
         {SeenRows(0x1234).ToText(), std::string("v2:0000000000abcdef:1"),
          std::string("v1:0000000000abcdef:1x"), std::string("v1:abcdef"), std::string("")}) {
        const SeenRows none = SeenRows::FromText(other, 0xabcdef);
        EXPECT_FALSE(none.Has(0)) << other;
    }
}

TEST_F(ReadSkipTest, RunsThroughTheLinesSeenAndStopsAtTheFirstOneNotSeen) {
    // Each seen line takes a second to write at the reader's speed.
    const std::string a(200, 'a'), b(200, 'b'), c(200, 'c');
    ReadThenStartOver(Rows({Line(a), Line(b), Line(c), Line("D long enough to write")}), 3);
    EXPECT_EQ(game.LineText(), a);
    EXPECT_TRUE(Skip().ReadRowSeen(2));
    EXPECT_FALSE(Skip().ReadRowSeen(3));

    SwitchOn();
    EXPECT_TRUE(SkipLit());
    const double start = game.W().world().clock.time;
    ASSERT_TRUE(game.W().FastForwardUntil([&] { return game.Story().currentCommandID == 3; }, 5));
    EXPECT_LT(game.W().world().clock.time - start, 0.6) << "the seen lines went by at once";
    EXPECT_LT(game.LineText().size(), 10u) << "D is written at the reading speed, not at once";
    ASSERT_TRUE(RunUntilSkipStops());
    EXPECT_EQ(game.Story().currentCommandID, 3) << "stopped at D, the first line not seen";
    EXPECT_FALSE(SkipLit());
    EXPECT_EQ(game.LineText(), "D long enough to write");
    EXPECT_TRUE(game.NextVisible()) << "D waits for a tap";
    EXPECT_TRUE(game.prefs.GetString("seenRows_Book1Ch1", "").starts_with("v1:"));
}

// Turned on while a seen line is written slowly, skipping passes it in the same frame
// whether or not the run leaves out the frames nobody needs.
TEST(ReadSkipSkippingTest, ASeenLineGoesAtOnceAlsoWhenIdleFramesAreLeftOut) {
    int64_t passedAt[2] = {};
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "every frame" : "leaving out frames");
        GameplayTestWorld game;
        game.Play(Rows({Line(std::string(200, 'a')), Line("Next.")}));
        ASSERT_TRUE(game.WaitForLine());
        game.Quit();
        game.prefs.DeleteKey("chapterProgress_Book1Ch1");
        game.prefs.SetFloat("TextSpeed", 0.05f);
        game.Start(1, 1);
        engine::HeadlessWorld& w = game.W();
        w.Step(60);
        ASSERT_LT(game.LineText().size(), 200u);
        const int64_t before = w.world().clock.frameCount;
        ReadSkipManager::instance->EnableSkip(true);
        const auto passed = [&] { return game.Story().currentCommandID == 1; };
        ASSERT_TRUE(way == 0 ? w.RunUntil(passed, 20) : w.RunUntilSkipping(passed, 20));
        passedAt[way] = w.world().clock.frameCount - before;
    }
    EXPECT_EQ(passedAt[1], passedAt[0]);
    EXPECT_LT(passedAt[0], 20) << "not the ten seconds the line takes to write";
}

TEST_F(ReadSkipTest, StopsAtAPaidChoiceAndSpendsNothing) {
    game.prefs.SetInt("PlayerGem", 40);
    ReadThenStartOver(Rows({Line("A"), Line("B"), kPaidChoices, Line("After.")}), 2);
    SwitchOn();
    ASSERT_TRUE(RunUntilSkipStops());
    ASSERT_TRUE(game.W().FastForwardUntil(
        [] { return ChoiceManager::instance->IsWaitingForSelection(); }, 5));
    EXPECT_EQ(ChoiceManager::instance->activeChoiceSlot, 2) << "the choices wait for the player";
    game.W().StepSeconds(3);
    EXPECT_EQ(ChoiceManager::instance->activeChoiceSlot, 2);
    EXPECT_EQ(game.prefs.GetInt("PlayerGem", -1), 40);
    EXPECT_FALSE(game.prefs.HasKey("purchasedChoice_Book1Ch1c2"));
}

TEST_F(ReadSkipTest, StopsBeforeARewardItWouldPassButNotOnceItWasHad) {
    ReadThenStartOver(Rows({Line("A"), kReward, Line("B"), Line("C")}), 3);
    const int gems = game.prefs.GetInt("PlayerGem", -1);
    SwitchOn();
    ASSERT_TRUE(RunUntilSkipStops());
    EXPECT_EQ(game.Story().State(), StoryCommandManager::ChapterState::Completed)
        << "the reward was had the first time: nothing to stop for";
    EXPECT_EQ(game.prefs.GetInt("PlayerGem", -1), gems);

    // The same lines seen, the reward still to come (the first read went round it).
    game.Quit();
    game.prefs.DeleteKey("chapterProgress_Book1Ch1");
    game.prefs.DeleteKey("chapterProgressMark_Book1Ch1");
    for (const auto& entry : game.prefs.All())
        if (entry.key.find("gift1") != std::string::npos) game.prefs.DeleteKey(entry.key);
    game.Start(1, 1);
    ASSERT_TRUE(game.WaitForLine());
    SwitchOn();
    ASSERT_TRUE(RunUntilSkipStops());
    EXPECT_EQ(game.Story().currentCommandID, 2) << "B, the line after the reward, waits";
    EXPECT_EQ(game.prefs.GetInt("PlayerGem", -1), gems + 5);
    game.W().StepSeconds(2);
    EXPECT_EQ(game.Story().currentCommandID, 2);
}

TEST_F(ReadSkipTest, StopsWhenAPanelIsOpenedOverTheLine) {
    ReadThenStartOver(Rows({Line("A"), Line("B"), Line("C")}), 3);
    SwitchOn();
    ASSERT_TRUE(game.W().Tap("Canvas/TopBar/Settings")) << game.W().LastInputError();
    ASSERT_TRUE(RunUntilSkipStops(2));
    EXPECT_LT(game.Story().currentCommandID, 2) << "not read on under the settings";
}

TEST_F(ReadSkipTest, AnEditedChapterForgetsWhatWasSeen) {
    ReadThenStartOver(Rows({Line("A"), Line("B"), Line("C")}), 3);
    game.Quit();
    game.Play(Rows({Line("A"), Line("New line"), Line("B"), Line("C")}));
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_FALSE(Skip().ReadRowSeen(1));
    EXPECT_FALSE(Skip().ReadRowSeen(2)) << "not taken for B, which moved";
    SwitchOn();
    game.W().Step(2);
    EXPECT_FALSE(Skip().IsSkipping()) << "A counts as unseen now";
    EXPECT_EQ(game.Story().currentCommandID, 0);
}

}  // namespace
}  // namespace storytest
