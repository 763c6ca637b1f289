// The tip banner on the real gameplay scene: a timed tip shows for its time plus one
// second and hides itself without holding up the chapter, "in" and "out" rows show
// and hide it (a second "in" only changes the content), a later row ends the timer of
// an earlier timed tip, an unknown icon keeps the last one, and a resume re-shows a
// tip that was on, its text as written.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "story/TipsManager.h"
#include "tests/characters/StageTestWorld.h"

namespace storytest {
namespace {

using stagetest::Row;
using stagetest::Say;

std::string Tip(const std::string& value, const std::string& icon = "",
                const std::string& text = "") {
    return Row("tips", value, icon, text);
}

class TipsTest : public ::testing::Test {
  protected:
    void Play(const std::vector<std::string>& rows, int resumeAt = 0) {
        world = std::make_unique<stagetest::StageTestWorld>();
        world->WriteChapter(rows);
        if (resumeAt > 0) world->game.prefs.SetInt("chapterProgress_Book1Ch1", resumeAt);
        world->Start();
    }
    TipsManager& Tips() { return *TipsManager::instance; }
    std::string IconPath() { return Tips().tipsIcon->sprite ? Tips().tipsIcon->sprite->path : ""; }
    float BannerAlpha() {
        return engine::CanvasGroup::AlphaOf(*world->W().Find("Canvas/Tips/Banner"));
    }
    const std::string& AnimatorState() { return Tips().tipsAnimator->CurrentStateName(); }

    std::unique_ptr<stagetest::StageTestWorld> world;
};

TEST_F(TipsTest, ATimedTipShowsForItsTimePlusOneSecondAndTheChapterDoesNotWait) {
    Play({Tip("3", "Heart", "Be kind to him"), Say("narrator", "A")});
    ASSERT_TRUE(world->WaitForLine());
    EXPECT_LT(world->W().world().clock.time, 0.5);
    EXPECT_TRUE(Tips().isTipsOn);
    EXPECT_EQ(Tips().tipsContentText->text, "Be kind to him");
    EXPECT_EQ(IconPath(), "UI/Icons/heart.png");
    world->W().StepSeconds(1);
    EXPECT_FLOAT_EQ(BannerAlpha(), 1.0f);

    world->W().StepSeconds(2.8);  // 3.8 s in
    EXPECT_TRUE(Tips().isTipsOn);
    world->W().StepSeconds(0.4);  // 4.2 s in
    EXPECT_FALSE(Tips().isTipsOn);
    world->W().StepSeconds(1);
    EXPECT_EQ(AnimatorState(), "Hidden");
    EXPECT_FLOAT_EQ(BannerAlpha(), 0.0f);
}

TEST_F(TipsTest, InAndOutRowsShowAndHideASecondInOnlyChangesTheContent) {
    Play({Tip("in", "star", "One"), Tip("IN", "nosuch", "Two"), Say("narrator", "A"), Tip("out"),
          Say("narrator", "B")});
    ASSERT_TRUE(world->WaitForLine());
    EXPECT_TRUE(Tips().isTipsOn);
    EXPECT_EQ(Tips().tipsContentText->text, "Two");
    EXPECT_EQ(IconPath(), "UI/Icons/star.png") << "an unknown icon keeps the last one";
    const auto& logs = world->W().Logs();
    EXPECT_TRUE(logs.ContainsAt(engine::LogLevel::Warning,
                                "Tips manager: does not have tips icon, name: nosuch"));
    EXPECT_EQ(logs.Count("Tips Manager: tips incorrect stat, tried to show / hide once more"), 1);
    world->W().StepSeconds(1);
    EXPECT_EQ(AnimatorState(), "Shown");

    ASSERT_TRUE(world->W().Tap("Canvas/NextButton"));
    ASSERT_TRUE(world->WaitForLine());
    EXPECT_EQ(world->game.LineText(), "B");
    EXPECT_FALSE(Tips().isTipsOn);
    world->W().StepSeconds(1);
    EXPECT_EQ(AnimatorState(), "Hidden");
}

TEST_F(TipsTest, ATipsRowEndsTheTimerOfAnEarlierTimedTip) {
    // Two rows back to back; a timed tip of 3 seconds would hide itself 4 seconds in.
    struct Check {
        double at;  // seconds since the chapter started
        bool on;
    };
    struct Case {
        std::string first, second;
        std::vector<Check> checks;
    } cases[] = {
        {Tip("3", "heart", "First"), Tip("in", "star", "Second"), {{5, true}, {30, true}}},
        {Tip("3", "heart", "First"),
         Tip("6", "star", "Second"),
         {{5, true}, {6.8, true}, {7.2, false}}},
        {Tip("3", "heart", "First"), Tip("out"), {{0.5, false}, {5, false}}},
        // A timed tip over one shown until further notice still goes after its time.
        {Tip("in", "heart", "First"), Tip("3", "star", "Second"), {{3.8, true}, {4.2, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + " " + c.second);
        Play({c.first, c.second, Say("narrator", "A")});
        for (const Check& check : c.checks) {
            world->W().StepSeconds(check.at - world->W().world().clock.time);
            EXPECT_EQ(Tips().isTipsOn, check.on) << check.at;
            if (check.on) {
                EXPECT_EQ(Tips().tipsContentText->text, "Second");
            }
        }
        world->W().StepSeconds(1);
        EXPECT_EQ(AnimatorState(), c.checks.back().on ? "Shown" : "Hidden");
    }
}

TEST_F(TipsTest, AResumeReshowsATipThatWasOnWithItsTextAsWritten) {
    const std::vector<std::string> rows = {Tip("in", "info", "Hi @player"), Say("narrator", "A"),
                                           Tip("out"), Say("narrator", "B")};
    struct Case {
        int resumeAt;
        bool on;
    } cases[] = {{1, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resumeAt);
        Play(rows, c.resumeAt);
        ASSERT_TRUE(world->WaitForLine());
        EXPECT_EQ(Tips().isTipsOn, c.on);
        if (c.on) {
            EXPECT_EQ(Tips().tipsContentText->text, "Hi @player");
        }
    }
}

}  // namespace
}  // namespace storytest
