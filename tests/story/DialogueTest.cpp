// The dialogue presenter: writing speed, rich text, tutor box, cinematic text,
// choice questions, name tags and the resume point.
#include <gtest/gtest.h>

#include "playerdata/PlayerPrefManager.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

class DialogueTest : public ::testing::Test {
  protected:
    // Frames from now until the next button shows.
    int FramesUntilNext() {
        int frames = 0;
        // The limit of 600 frames is ten seconds at 60 frames per second. A button that never
        // shows gives 600, which the callers' upper bounds reject; one already visible gives 0.
        while (!game.NextVisible() && frames < 600) {
            game.W().Step();
            ++frames;
        }
        return frames;
    }
    GameplayTestWorld game;
};

TEST_F(DialogueTest, PlainTextIsWrittenOutAndRichTextShowsAtOnce) {
    // 40 characters at 0.005 s each: 0.2 s, twelve frames at 60 frames per second,
    // then one frame for the last wait.
    game.Play(
        R"({"command":"narrator","commandValue":"narrator","content":"0123456789012345678901234567890123456789"},)"
        R"({"command":"narrator","commandValue":"narrator","content":"Some <b>bold</b> words"})");
    int frames = FramesUntilNext();
    // The expected count is 12 + 1 = 13 frames, with one frame of slack on either side.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 14);
    EXPECT_EQ(game.LineText(), "0123456789012345678901234567890123456789");
    ASSERT_TRUE(game.W().Tap("Canvas/NextButton"));
    // The text is read right after the tap with no step in between, so rich text has to be set
    // whole while the tap is handled. Writing it out piece by piece could show half a tag.
    EXPECT_EQ(game.LineText(), "Some <b>bold</b> words") << "set whole";
    EXPECT_LE(FramesUntilNext(), 1);
}

TEST_F(DialogueTest, WritingNeverSplitsACharacter) {
    game.Play(R"({"command":"narrator","commandValue":"narrator","content":"Привет, Ångström"})");
    std::vector<std::string> seen;
    while (!game.NextVisible()) {
        game.W().Step();
        // The text is collected on each frame, since a split character would be visible only
        // between two steps and never in the finished line.
        seen.push_back(game.LineText());
    }
    for (const auto& s : seen) {
        // This has to be an ASSERT, because back() on an empty string is undefined.
        ASSERT_FALSE(s.empty());
        // In UTF-8 a byte whose top two bits are 11 starts a character of several bytes, so a text
        // must not end in one. The letters here take one or two bytes: "П" is D0 9F, and a cut
        // after D0 gives 0xC0 under the mask, while the complete letter ends in 9F and gives 0x80.
        EXPECT_NE(static_cast<unsigned char>(s.back()) & 0xC0, 0xC0)
            << "a text ends inside a character";
    }
}

TEST_F(DialogueTest, ALongLineIsWrittenOutInFullAtTheSameSpeed) {
    // Characters of one to four bytes, 20,000 in all: 100 seconds of writing.
    std::string line;
    // Each round adds four characters in 1 + 2 + 3 + 4 = 10 bytes, so the line has 20,000
    // characters but 50,000 bytes. Writing at a speed counted in bytes would take two and a half
    // times as long.
    for (int i = 0; i < 5000; ++i) line += "aé€😀";
    game.Play(R"({"command":"narrator","commandValue":"narrator","content":")" + line + R"("})");
    const double start = game.W().world().clock.time;
    size_t shown = 0;
    bool growsOnly = true;
    // The limit lies 20 seconds above the expected 100, so a slow writer ends the loop and fails
    // below.
    while (!game.NextVisible() && game.W().world().clock.time - start < 120) {
        game.W().Step();
        const std::string& text = game.LineText();
        // Each text must be a prefix of the line and no shorter than the one before. The result is
        // gathered in one flag, so that a fault gives one failure and not thousands.
        growsOnly = growsOnly && text.size() >= shown && line.compare(0, text.size(), text) == 0;
        shown = text.size();
    }
    EXPECT_TRUE(growsOnly) << "each frame shows more of the line, never anything else";
    EXPECT_EQ(game.LineText(), line);
    // Two frames of tolerance over 100 seconds mean that the time left over in a frame has to
    // carry into the next. One character per frame would need 20,000 / 60, about 333 seconds.
    EXPECT_NEAR(game.W().world().clock.time - start, 20000 * 0.005, 2.0 / 60);
}

TEST_F(DialogueTest, NameTagsThoughtsAndTheResumePoint) {
    game.prefs.SetString("playerName_Book1", "Ana");
    // The odd spelling "PlAyEr" checks that the speaker is matched without case, and the itemTag
    // "T" marks the line as a thought.
    game.Play(
        R"({"command":"character","commandValue":"PlAyEr","itemTag":"T","content":"I think."},)"
        R"({"command":"character","commandValue":"Mia","content":"Hi!"},)"
        R"({"command":"narrator","commandValue":"Narrator","content":"Later."},)"
        R"({"command":"narrator","commandValue":"cinematic","content":"Years pass."})");
    ASSERT_TRUE(game.WaitForLine());
    auto& d = game.Dialogue();
    EXPECT_EQ(d.characterNameText->text, "Ana");
    EXPECT_EQ(d.characterNameObj->color, d.characterNamePlayerColor);
    EXPECT_TRUE(d.thinkIndicator->activeSelf());
    // The resume point is the row number of the line, counted from 0. It goes 0, 1, 2 over the
    // first three rows, and the cinematic row 3 leaves it at 2.
    EXPECT_EQ(game.prefs.GetInt("chapterProgress_Book1Ch1", -1), 0);

    game.TapThrough();
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(d.characterNameText->text, "Mia");
    EXPECT_EQ(d.characterNameObj->color, d.characterNameNPCColor);
    EXPECT_FALSE(d.thinkIndicator->activeSelf());
    EXPECT_EQ(game.prefs.GetInt("chapterProgress_Book1Ch1", -1), 1);

    game.TapThrough();
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_FALSE(d.characterNameObj->Object().activeSelf()) << "a narrator line hides the name";

    game.TapThrough();
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_TRUE(d.cinematicDialogueContent->Object().activeSelf());
    EXPECT_EQ(game.prefs.GetInt("chapterProgress_Book1Ch1", -1), 2)
        << "cinematic lines keep the point";
}

TEST_F(DialogueTest, ATutorTitleGoesOnAtOnceAndTheBoxDoesNotMoveTheResumePoint) {
    game.Play(
        R"({"command":"narrator","commandValue":"tutorbox","itemTag":"t","content":"Wallet"},)"
        R"({"command":"narrator","commandValue":"tutorbox","content":"Keys open chapters."})");
    // This first wait ends on the second row, because the title row, marked by its itemTag, shows
    // no next button. Title and content are then both on screen.
    ASSERT_TRUE(game.WaitForLine());
    auto& d = game.Dialogue();
    EXPECT_EQ(d.tutorBoxTitle->text, "Wallet");
    EXPECT_EQ(d.tutorBoxContent->text, "Keys open chapters.");
    EXPECT_TRUE(d.tutorBoxPanel->activeSelf());
    // Not even a value of 0 may be written, so the check is for the key itself.
    EXPECT_FALSE(game.prefs.HasKey("chapterProgress_Book1Ch1"));
}

TEST_F(DialogueTest, AChoiceQuestionMovesOnWithoutTheNextButton) {
    game.Play(
        R"({"command":"choiceq","commandValue":"narrator","content":"What now?"},)"
        R"({"command":"character","commandValue":"narrator","content":"After the question."})");
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.LineText(), "After the question.");
    // The question is row 0, and the story stands at row 1 without a tap having been made.
    EXPECT_EQ(game.Story().currentCommandID, 1);
}

TEST_F(DialogueTest, AutoPlayTapsThroughTheLines) {
    game.Play(R"({"command":"narrator","commandValue":"narrator","content":"One."},)"
              R"({"command":"narrator","commandValue":"narrator","content":"Two."})");
    // No tap is sent in this test, so the chapter can reach its completion row only through auto
    // play.
    game.Dialogue().AutoPlayDialogue(true);
    EXPECT_TRUE(game.W().FastForwardUntil(
        [&] { return game.Story().State() == StoryCommandManager::ChapterState::Completed; }, 10));
    game.Dialogue().AutoPlayDialogue(false);
    // The flag is read only after 0.2 s, so switching off may take a few frames to have its
    // effect.
    game.W().StepSeconds(0.2);
    EXPECT_FALSE(game.Dialogue().isAutoPlaying);
}

}  // namespace
}  // namespace storytest
