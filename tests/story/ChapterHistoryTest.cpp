// The chapter's history on the real gameplay scene: the lines as they were shown
// (speaker's name, text with its tags replaced), the options taken, the chat's bubbles;
// the panel from the top bar and its three ways out; and a resumed chapter, whose
// history starts at the line it resumed on.
#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "scenes/common/BackKey.h"
#include "scenes/gameplay/ChoicePanel.h"
#include "story/ChapterHistoryManager.h"
#include "story/ChoiceManager.h"
#include "story/HistorySlot.h"
#include "story/MessengerManager.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

using Entry = ChapterHistoryManager::Entry;

// Plays short chapters in a full gameplay world and compares the history the manager collected
// with what the player saw and tapped. Line and Row write the script rows, and the fixture reads
// the entries from the manager and the visible rows from the panel. A chapter has to be started
// before the history is touched, since the manager is reached through its static instance. Taps
// count only once the scene is ready for them, so the tests wait for a line, a choice or a chat
// bubble first.
std::string Line(const std::string& speaker, const std::string& text,
                 const std::string& command = "character") {
    return R"({"command":")" + command + R"(","commandValue":")" + speaker + R"(","content":")" +
           text + R"("})";
}
// Like Line, but with the jump tag and item tag that options need. Nothing is escaped here either.
std::string Row(const std::string& command, const std::string& value,
                const std::string& content = "", const std::string& jump = "",
                const std::string& tag = "") {
    return R"({"command":")" + command + R"(","commandValue":")" + value + R"(","content":")" +
           content + R"(","choiceJumpTag":")" + jump + R"(","itemTag":")" + tag + R"("})";
}

class ChapterHistoryTest : public ::testing::Test {
  protected:
    ChapterHistoryManager& History() { return *ChapterHistoryManager::instance; }
    // Returns a copy, so a test can compare it whole with a vector and the result doesn't change
    // when more lines are shown.
    std::vector<Entry> Entries() {
        return {History().Entries().begin(), History().Entries().end()};
    }
    bool Open() { return game.W().Find("Canvas/History")->activeInHierarchy(); }
    // The texts of the panel's rows, top to bottom (the rows being replaced go at the
    // end of the frame and are skipped).
    std::vector<std::string> RowTexts() {
        std::vector<std::string> texts;
        for (const auto& row :
             game.W().Find("Canvas/History/Panel/List/Viewport/Content")->Children())
            if (auto* slot = row->GetComponent<HistorySlot>(); slot && !row->IsDestroyQueued())
                texts.push_back(slot->lineText->text);
        return texts;
    }
    GameplayTestWorld game;
};

TEST_F(ChapterHistoryTest, KeepsEachLineAsShownAndTheOptionsTaken) {
    // Both values are stored before the chapter starts, so they are in place when the first lines
    // have their tags replaced.
    game.prefs.SetString("playerName_Book1", "Ava");
    game.prefs.SetString("storyContentTagBinding_Book1ContentTagBinding@content1", "Seabrook");
    game.Play(Line("narrator", "Rain over @content1.", "narrator") + "," +
              Line("player", "Hello, @player here.") + "," +
              Line("tutorbox", "Tap to read on.", "narrator") + "," +
              Line("cinematic", "Later...", "narrator") + "," +
              Row("choiceq", "Ethan", "Tea or coffee?") + "," +
              Row("choice", "0", "Tea", "t", "c1") + "," + Row("choice", "0", "Coffee", "t", "c2") +
              "," + Row("tag", "", "t") + "," + Row("messenger", "start", "Mia") + "," +
              Line("Mia", "Where are you?") + "," + Row("messenger", "end") + "," +
              Line("Ethan", "Good choice."));
    // Four taps read the narrator, player, tutorbox and cinematic lines. The question that follows
    // is not tapped through, because its options have to be waited for.
    for (int line = 0; line < 4; ++line) game.TapThrough();
    ASSERT_TRUE(game.W().FastForwardUntil(
        [] { return ChoiceManager::instance->IsWaitingForSelection(); }, 10));
    // Slots count from 0, so slot 1 is the second option, "Coffee".
    ASSERT_TRUE(game.W().Tap(scenes::ChoiceSlotPath(1))) << game.W().LastInputError();
    ASSERT_TRUE(game.W().FastForwardUntil(
        [] { return MessengerManager::instance->IsWaitingForTap(); }, 10));
    // The chat has its own button for moving on. This tap passes the bubble, and the chapter then
    // leaves the chat and shows Ethan's last line.
    ASSERT_TRUE(game.W().Tap("Canvas/Messenger/Next")) << game.W().LastInputError();
    ASSERT_TRUE(game.WaitForLine());

    // Only the option taken is kept, marked true, and "Tea" appears nowhere. The narrator,
    // tutorbox and cinematic rows have no speaker's name, while "player" becomes the stored name.
    // The bubble from the chat stands in sequence with the ordinary lines.
    EXPECT_EQ(Entries(), (std::vector<Entry>{{"", "Rain over Seabrook.", false},
                                             {"Ava", "Hello, Ava here.", false},
                                             {"", "Tap to read on.", false},
                                             {"", "Later...", false},
                                             {"Ethan", "Tea or coffee?", false},
                                             {"", "Coffee", true},
                                             {"Mia", "Where are you?", false},
                                             {"Ethan", "Good choice.", false}}));
}

TEST_F(ChapterHistoryTest, OpensFromTheTopBarAtTheNewestLineAndClosesThreeWays) {
    game.Play(Line("Ethan", "One.") + "," + Line("Ethan", "Two.") + "," + Line("Ethan", "Three."));
    // The Escape press at the end of this test needs this handler.
    scenes::InstallBackKey(game.W().world());
    game.TapThrough();
    game.TapThrough();
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_FALSE(Open());

    ASSERT_TRUE(game.W().Tap("Canvas/TopBar/History")) << game.W().LastInputError();
    ASSERT_TRUE(Open());
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"One.", "Two.", "Three."}));
    EXPECT_FALSE(game.W().Find("Canvas/History/Panel/Empty")->activeSelf());
    // The tap must fail: if it got through to the button under the panel, the chapter would move
    // on while the player reads the history.
    EXPECT_FALSE(game.W().Tap("Canvas/NextButton")) << "the line waits under the panel";
    ASSERT_TRUE(game.W().Tap("Canvas/History/Panel/Close")) << game.W().LastInputError();
    EXPECT_FALSE(Open());
    EXPECT_EQ(game.LineText(), "Three.") << "closing the history reads nothing on";

    // The panel is opened by calling the handler directly from here on; the button in the top bar
    // was already tested above.
    History().ButtonHistory();
    ASSERT_TRUE(game.W().TapPoint({20, 20})) << "beside the card";
    EXPECT_FALSE(Open());

    History().ButtonHistory();
    game.W().StepSeconds(0.5);  // the card has popped in
    // This checks the opposite of the tap beside the card: a tap that lands on the card must not
    // count as one on the surroundings, which would close the panel.
    ASSERT_TRUE(game.W().TapPoint({540, 1700})) << "on the card's title";
    EXPECT_TRUE(Open()) << "a tap on the card itself keeps it open";
    game.W().PressKey(engine::Key::Escape);
    EXPECT_FALSE(Open());
    // Command 2 is the third line, counted from 0. None of the three ways of closing has moved the
    // chapter on.
    EXPECT_EQ(game.Story().currentCommandID, 2);
}

TEST_F(ChapterHistoryTest, AResumedChapterStartsItsHistoryAtTheLineItResumedOn) {
    game.Play(Line("narrator", "Before.", "narrator") + "," + Line("Ethan", "Saved here.") + "," +
              Line("Ethan", "After."));
    game.TapThrough();
    ASSERT_TRUE(game.WaitForLine());
    // Two entries before quitting prove that "Before." had been recorded, so its absence after the
    // resume is a real result.
    ASSERT_EQ(Entries().size(), 2u);
    game.Quit();

    game.Start(1, 1);
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "Saved here.");
    game.TapThrough();
    ASSERT_TRUE(game.WaitForLine());
    // The line resumed on is shown a second time but recorded once, and nothing from before the
    // quit comes back.
    EXPECT_EQ(Entries(),
              (std::vector<Entry>{{"Ethan", "Saved here.", false}, {"Ethan", "After.", false}}));
}

TEST_F(ChapterHistoryTest, KeepsTheNewestLinesOfALongChapterAndShowsTheHintBeforeAny) {
    // The chapter opens on the name prompt: no line yet.
    game.Play(R"({"command":"inputplayername"})" + std::string(",") + Line("Ethan", "Hi."));
    // Opening the panel with no entries must show the hint in place of rows.
    History().ButtonHistory();
    game.W().Step();
    EXPECT_TRUE(game.W().Find("Canvas/History/Panel/Empty")->activeSelf());
    History().ButtonCloseHistory();

    // One entry more than the limit is added in total: "old" and then the numbers from 0. With a
    // limit of 200, "old" would drop out and "0" to "199" would stay. Calling AddLine directly
    // saves playing hundreds of rows.
    History().AddLine("", "old");
    for (size_t i = 0; i < ChapterHistoryManager::kMaxEntries; ++i)
        History().AddLine("Ethan", std::to_string(i));
    ASSERT_EQ(History().Entries().size(), ChapterHistoryManager::kMaxEntries);
    // A floor for the limit: lowering it below 200 fails here, while raising it needs no change to
    // the test.
    EXPECT_GE(ChapterHistoryManager::kMaxEntries, 200u);
    EXPECT_EQ(History().Entries().front().text, "0") << "the oldest went first";
    EXPECT_EQ(History().Entries().back().text,
              std::to_string(ChapterHistoryManager::kMaxEntries - 1));
}

}  // namespace
}  // namespace storytest
