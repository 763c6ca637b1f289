// The background presenter on the real gameplay scene: fades and how long the chapter
// waits for them, the entrances and the return to the centre, the speaker nudges,
// pans, cinematic bars, and what a resumed chapter shows.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "story/BackgroundManager.h"
#include "tests/characters/StageTestWorld.h"

namespace storytest {
namespace {

using stagetest::Row;
using stagetest::Say;
using BGState = BackgroundManager::BGState;

std::string Bg(const std::string& value, const std::string& name = "") {
    return Row("bg", value, "", name);
}
// A line that leaves the background where it is (narration and speakers nudge it).
std::string Cinematic(const std::string& text) {
    return Row("narrator", "cinematic", "", text);
}

class BackgroundTest : public ::testing::Test {
  protected:
    // Rows count from 0 and resumeAt is the one the chapter starts from; the default of 0 plays it
    // from the beginning.
    void Play(const std::vector<std::string>& rows, int resumeAt = 0) {
        world->Play({"remote/bg/cafe.png", "remote/bg/beach.png"}, rows, resumeAt);
    }
    // A new world for the next case of a table (the old one ends first: one stage at a time).
    void Fresh() {
        // The reset cannot be folded into the assignment: make_unique would build the new world
        // while the old one was still alive.
        world.reset();
        world = std::make_unique<stagetest::StageTestWorld>();
    }
    BackgroundManager& Bgm() { return *BackgroundManager::instance; }
    engine::Image& Picture() { return *Bgm().bgImage; }
    std::string Shown() { return Picture().sprite ? Picture().sprite->path : ""; }
    // Shifts and zooms are read from the object that carries the pan animator, fades from the
    // colour of the picture. The two can therefore be checked apart.
    engine::RectTransform& Frame() { return *engine::RectOf(Bgm().bgPanAnimatior->Object()); }
    double Now() { return world->W().world().clock.time; }
    // Game seconds from now until the next line can be tapped.
    double SecondsToNextLine() {
        // The time the line takes to be written out is part of the result, which is why the tests
        // use one-letter lines where they measure.
        const double start = Now();
        EXPECT_TRUE(world->WaitForLine());
        return Now() - start;
    }
    // Where the bars are: "in" flush with the screen's edges, "out" wholly off screen.
    std::string Bars() {
        engine::GameObject* bars = world->W().Find("Canvas/Effects/CinematicBars");
        if (!bars) return "missing";
        const auto* top = bars->Find("Top")->GetComponent<engine::Image>();
        const auto* bottom = bars->Find("Bottom")->GetComponent<engine::Image>();
        // The screen is 1920 units high. The comparison is exact, so bars that are still sliding
        // do not count as in.
        if (top->WorldRect().yMax() == 1920 && bottom->WorldRect().y == 0) return "in";
        // A single image that overlaps the range from 0 to 1920 is enough for "partly"; "out"
        // needs them all beyond it.
        for (const auto* image : bars->GetComponentsInChildren<engine::Image>(true))
            if (image->WorldRect().y < 1920 && image->WorldRect().yMax() > 0) return "partly";
        return "out";
    }
    // A fatal assertion in a helper leaves the helper alone. The test is marked as failed but runs
    // on after the call.
    void Tap() { ASSERT_TRUE(world->W().Tap("Canvas/NextButton")) << world->W().LastInputError(); }
    // The animator states entered while the world runs `seconds` more.
    std::vector<std::string> StatesDuring(double seconds) {
        std::vector<std::string> seen;
        const double end = Now() + seconds;
        // The state is read after a step, so the list begins with the state one frame from now.
        // Frames in the same state are merged, and an animator that stays put gives a list of one.
        while (Now() < end) {
            world->W().Step();
            const std::string& state = Bgm().bgPanAnimatior->CurrentStateName();
            if (seen.empty() || seen.back() != state) seen.push_back(state);
        }
        return seen;
    }

    std::unique_ptr<stagetest::StageTestWorld> world =
        std::make_unique<stagetest::StageTestWorld>();
};

TEST_F(BackgroundTest, AShownBackgroundFadesOutBeforeTheNextFadesIn) {
    Play({Bg("in", "cafe"), Say("narrator", "A"), Bg("in", "beach"), Say("narrator", "B")});
    // Over an empty background: one second of fade-in (and the one-letter line).
    EXPECT_NEAR(SecondsToNextLine(), 1.05, 0.1);
    EXPECT_EQ(Shown(), "remote/bg/cafe.png");
    EXPECT_EQ(Picture().color.a, 1);
    EXPECT_EQ(Bgm().ShownBackground(), "cafe");

    Tap();
    // Half of the one-second fade-out has passed, so the alpha should be near 0.5; the checks
    // allow 0.4 to 0.6.
    world->W().StepSeconds(0.5);
    EXPECT_EQ(Shown(), "remote/bg/cafe.png") << "the shown one fades out first";
    EXPECT_LT(Picture().color.a, 0.6f);
    EXPECT_GT(Picture().color.a, 0.4f);
    // Out, then in: about two seconds in all before the chapter moves on.
    EXPECT_NEAR(SecondsToNextLine() + 0.5, 2.05, 0.12);
    EXPECT_EQ(Shown(), "remote/bg/beach.png");
    EXPECT_EQ(Picture().color.a, 1);
}

TEST_F(BackgroundTest, EntrancesSettleInTheirPositionAndAFadeOutReturnsToTheCentre) {
    struct Case {
        std::string value;
        BGState state;
        float x;
        float scale;
    } cases[] = {
        {"inshiftleft", BGState::LeftMost, 270, 1},
        {"InShiftRight", BGState::RightMost, -270, 1},
        {"inzoomin", BGState::ZoomedIn, 0, 1.2f},
        {"inzoomout", BGState::ZoomedOut, 0, 1},
        {"in", BGState::Centre, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Fresh();
        Play({Bg(c.value, "cafe"), Cinematic("A"), Bg("out"), Cinematic("B")});
        ASSERT_TRUE(world->WaitForLine());
        // The state is already the final one when the line is ready. The frame gets three more
        // seconds to arrive before it is measured.
        EXPECT_EQ(Bgm().currentBGState, c.state);
        world->W().StepSeconds(3);
        EXPECT_NEAR(Frame().anchoredPosition.x, c.x, 0.01);
        EXPECT_NEAR(Frame().localScale.x, c.scale, 0.001);

        Tap();
        // This is just short of the one-second fade-out. A frame that went back to the centre by
        // now would be seen jumping, since the picture still shows faintly.
        world->W().StepSeconds(0.9);
        EXPECT_NEAR(Frame().anchoredPosition.x, c.x, 0.01) << "still in place while fading out";
        ASSERT_TRUE(world->WaitForLine());
        EXPECT_EQ(Bgm().currentBGState, BGState::Centre);
        EXPECT_EQ(Bgm().bgPanAnimatior->CurrentStateName(), "Centre");
        EXPECT_EQ(Frame().anchoredPosition.x, 0);
        EXPECT_EQ(Frame().localScale.x, 1);
        EXPECT_EQ(Shown(), "") << "the picture is removed";
        EXPECT_EQ(Bgm().ShownBackground(), "");
    }
}

TEST_F(BackgroundTest, SpeakersNudgeTheBackgroundOnlyWhenTheSideChanges) {
    // The player leans the picture left, the narrator centres it and another speaker leans it
    // right. "PLAYER" here and "player" in the question must both count as the player.
    Play({Bg("in", "cafe"), Say("PLAYER", "Me."), Say("narrator", "Then."),
          Say("narrator", "Still."), Say("Mia", "Hi."), Row("narrator", "tutorbox", "", "Tip."),
          Row("choiceq", "player", "", "Well?"), Row("choice", "0", "", "Yes"),
          Say("narrator", "End.")});
    struct Step {
        BGState state;
        std::vector<std::string> moves;  // animator states entered after the line
    } steps[] = {
        {BGState::Left, {"Centre to Left", "Left"}},
        {BGState::Centre, {"Left to Centre", "Centre"}},
        {BGState::Centre, {"Centre"}},
        {BGState::Right, {"Centre to Right", "Right"}},
        {BGState::Centre, {"Right to Centre", "Centre"}},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(world->WaitForLine());
        EXPECT_EQ(Bgm().currentBGState, step.state) << world->game.LineText();
        auto seen = StatesDuring(1);
        // The first frame may still show the state from before the line, and that one is dropped.
        // A list of one is left alone, since for a line without a move it is the expected result.
        if (seen.size() > 1 && seen.front() != step.moves.front()) seen.erase(seen.begin());
        EXPECT_EQ(seen, step.moves) << world->game.LineText();
        Tap();
    }
    // The question before the choices leans to its speaker too.
    world->W().StepSeconds(0.5);
    // The fifth tap led from the tutor box, with the picture centred, to the player's question, so
    // a lean to the left can come from the question alone.
    EXPECT_EQ(Bgm().currentBGState, BGState::Left);
}

TEST_F(BackgroundTest, LinesDuringAPhoneCallLeaveTheBackgroundAlone) {
    Play({Bg("in", "cafe"), Say("player", "Me."), Row("phone", "callout", "", "Mia"),
          Say("Mia", "Hello?"), Say("narrator", "A pause."), Row("phone", "end"),
          Say("Mia", "Bye.")});
    // The player's line sets Left before the call. During it Mia would lean the picture right and
    // the narrator would centre it, yet it stays Left. After the call has ended the same speaker
    // moves it to Right.
    for (BGState expected : {BGState::Left, BGState::Left, BGState::Left, BGState::Right}) {
        ASSERT_TRUE(world->WaitForLine());
        EXPECT_EQ(Bgm().currentBGState, expected) << world->game.LineText();
        Tap();
    }
}

TEST_F(BackgroundTest, PansHoldTheChapterAndCinematicBarsDoNot) {
    Play({Bg("in", "cafe"), Bg("cinematicin"), Say("narrator", "A"), Bg("pan"),
          Say("narrator", "B"), Bg("CinematicOut"), Say("narrator", "C")});
    ASSERT_TRUE(world->WaitForLine());
    // The chapter does not wait for the bars, so they need time of their own to slide in after the
    // line is ready.
    world->W().StepSeconds(1);
    EXPECT_EQ(Bars(), "in");

    Tap();
    // Two seconds and a frame, then the one-letter line.
    EXPECT_NEAR(SecondsToNextLine(), 2.05, 0.06);
    EXPECT_EQ(Bgm().currentBGState, BGState::Centre);
    // Whatever states the pan passes through are accepted; the test looks at the one it ends in.
    auto seen = StatesDuring(2);
    EXPECT_EQ(seen.back(), "Centre") << "the pan comes home";

    Tap();
    // Set against the two seconds of the pan above, this shows that the bars do not hold up the
    // line. The second that follows is for them to leave the screen.
    EXPECT_LT(SecondsToNextLine(), 0.1) << "cinematic rows advance at once";
    world->W().StepSeconds(1);
    EXPECT_EQ(Bars(), "out");
}

TEST_F(BackgroundTest, AResumeShowsTheLatestPlainBackgroundUnshifted) {
    struct Case {
        std::string name;
        std::vector<std::string> rows;
        std::string shown;
    } cases[] = {
        {"plain then zoomed",
         {Bg("in", "cafe"), Say("narrator", "A"), Bg("inzoomin", "beach"), Bg("cinematicin"),
          Say("narrator", "B")},
         "remote/bg/cafe.png"},
        {"only shifted",
         {Bg("inshiftleft", "beach"), Say("narrator", "A"), Say("narrator", "B")},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Resumes at the last row, which is line B: row 4 of five in the first case and row 2 of
        // three in the second.
        Play(c.rows, static_cast<int>(c.rows.size()) - 1);
        ASSERT_TRUE(world->WaitForLine());
        EXPECT_EQ(world->game.LineText(), "B");
        world->W().StepSeconds(1);
        // In the first case the zoomed beach is the later row, but a resume goes back to the plain
        // "in" row and shows the cafe. The second case has no such row before B, so the picture
        // stays empty with an alpha of 0.
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Picture().color.a, c.shown.empty() ? 0 : 1);
        EXPECT_EQ(Bgm().currentBGState, BGState::Centre);
        EXPECT_EQ(Frame().anchoredPosition.x, 0);
        EXPECT_EQ(Frame().localScale.x, 1);
        // The first case also has a cinematicin row before B, and a resume does not bring its bars
        // back.
        EXPECT_EQ(Bars(), "out");
    }
}

}  // namespace
}  // namespace storytest
