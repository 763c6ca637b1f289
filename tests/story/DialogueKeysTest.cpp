// The desktop keys in a chapter: Space and Enter advance the dialogue exactly where a
// tap on the next button would, and never answer a choice or a prompt by themselves.
#include <gtest/gtest.h>

#include "story/ChoiceManager.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

using engine::Key;

// The text is put into the JSON unescaped, so it must not contain quotes or backslashes.
std::string Say(const std::string& text) {
    return R"({"command":"narrator","commandValue":"narrator","content":")" + text + R"("})";
}

class DialogueKeysTest : public ::testing::Test {
  protected:
    GameplayTestWorld game;
};

TEST_F(DialogueKeysTest, SpaceAndEnterAdvanceAWrittenLineLikeATap) {
    // Two key presses lead from "One." to "Three.", one line for each. A key that skipped a line
    // or did nothing would end on another text.
    game.Play(Say("One.") + "," + Say("Two.") + "," + Say("Three.") + "," + Say("Four."));
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "One.");
    for (Key key : {Key::Space, Key::Enter}) {
        game.W().PressKey(key);
        // The button has to be gone before the wait below, because WaitForLine returns at once
        // while it is still visible and would accept the old line.
        EXPECT_FALSE(game.NextVisible()) << "the key took the line away, as a tap does";
        ASSERT_TRUE(game.WaitForLine());
    }
    EXPECT_EQ(game.LineText(), "Three.");
    // Other keys do nothing; a tap still works as before.
    game.W().PressKey(Key::A);
    EXPECT_TRUE(game.NextVisible());
    // TapThrough answers the line it taps away, so "Three." here also proves that the A key did
    // not advance the dialogue.
    EXPECT_EQ(game.TapThrough(), "Three.");
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "Four.");
}

TEST_F(DialogueKeysTest, KeysWhileALineIsWrittenOutDoNothing) {
    game.Play(Say("A line long enough to take a good many frames to write out.") + "," +
              Say("Next."));
    // One step leaves the line far from finished: 59 characters at 0.005 s each take about 0.3 s,
    // or 18 frames.
    game.W().Step();
    ASSERT_FALSE(game.NextVisible());
    game.W().PressKey(Key::Space);
    game.W().PressKey(Key::Enter);
    // A key press that was kept for later would take the line away once it is complete, and
    // "Next." could be the text found here.
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "A line long enough to take a good many frames to write out.")
        << "a tap there does nothing either: the next button is not shown yet";
}

TEST_F(DialogueKeysTest, KeysNeverChooseAnOption) {
    // Both options jump to the same tag, so whichever one a key picked, the story would reach
    // "After." and the last check would notice.
    game.Play(
        R"({"command":"choiceq","commandValue":"Ethan","content":"Well?"},)"
        R"({"command":"choice","commandValue":"0","content":"Yes","choiceJumpTag":"a","itemTag":"c1"},)"
        R"({"command":"choice","commandValue":"0","content":"No","choiceJumpTag":"a","itemTag":"c2"},)"
        R"({"command":"tag","content":"a"},)" +
        Say("After."));
    ChoiceManager& choices = *ChoiceManager::instance;
    ASSERT_TRUE(game.W().FastForwardUntil([&] { return choices.IsWaitingForSelection(); }, 10));
    for (Key key : {Key::Space, Key::Enter, Key::Space, Key::Enter}) game.W().PressKey(key);
    // Three seconds give a pick time to fade and jump before the checks.
    game.W().FastForward(3);
    EXPECT_TRUE(choices.IsWaitingForSelection()) << "the player chooses, not the keyboard";
    EXPECT_NE(game.LineText(), "After.");
}

TEST_F(DialogueKeysTest, KeysLeaveANamePromptToItsField) {
    game.Play(R"({"command":"inputplayername"},)" + Say("Hello @player."));
    engine::HeadlessWorld& w = game.W();
    ASSERT_TRUE(
        w.FastForwardUntil([&] { return w.Find("Canvas/NamePrompt")->activeInHierarchy(); }, 10));
    // The field is tapped first so that it has the focus and receives the typed text.
    ASSERT_TRUE(w.Tap("Canvas/NamePrompt/Card/Field")) << w.LastInputError();
    w.TypeText("Ann");
    // The space must leave no trace in the name: the line at the end reads "Hello Ann." with
    // nothing before the full stop.
    w.PressKey(Key::Space);
    w.PressKey(Key::Enter);
    w.FastForward(1);
    EXPECT_TRUE(w.Find("Canvas/NamePrompt")->activeInHierarchy()) << "only Confirm closes it";
    ASSERT_TRUE(w.Tap("Canvas/NamePrompt/Card/Confirm")) << w.LastInputError();
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "Hello Ann.");
}

}  // namespace
}  // namespace storytest
