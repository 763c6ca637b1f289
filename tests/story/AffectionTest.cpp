// Affection rows on the real gameplay scene: the gauge's steps and timing, the
// clamped range, item-icon bindings, the refused dialogue tap and the resume point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "story/AffectionManager.h"
#include "story/ParticleVFXManager.h"
#include "tests/story/GameplayTestWorld.h"

namespace storytest {
namespace {

// The change goes into the row as a string, so Add(10, "Ethan") carries "commandValue":"10". The
// name is pasted in without escaping and must hold no quotes or backslashes.
std::string Add(int change, const std::string& name) {
    return R"({"command":"affectionadd","commandValue":")" + std::to_string(change) +
           R"(","content":")" + name + R"("})";
}
// The icon travels in the row's "emotion" field and the affection's name in "content", the same
// field an add row uses for it.
std::string Bind(const std::string& icon, const std::string& name) {
    return R"({"command":"affectioniconbind","emotion":")" + icon + R"(","content":")" + name +
           R"("})";
}
// A change the player can see (the last step may land a rounding error short of
// the target, which the final setting then closes).
bool Moved(float from, float to) {
    // The threshold lies far below a real step: a change of 10 over 30 steps moves the gauge by
    // about 0.33 at a time.
    return std::abs(to - from) > 0.01f;
}
const std::string kLine = R"({"command":"narrator","commandValue":"narrator","content":"Later."})";

class AffectionTest : public ::testing::Test {
  protected:
    AffectionManager& Affection() { return *AffectionManager::instance; }
    // The manager is looked up anew at each call, so this still answers correctly after the game
    // was quit and started again.
    bool Busy() { return Affection().ieShowingAffectionChange; }
    GameplayTestWorld game;
};

TEST_F(AffectionTest, TheGaugeRisesInThirtyStepsAndRefusesTheDialogueTapWhileItShows) {
    // The score is stored under the name in lower case, while the row and the label say "Ethan".
    // It has to be there before the chapter is played.
    game.prefs.SetInt("affection_Book1Ch1Char_ethan", 40);
    game.Play(Add(10, "Ethan") + "," + kLine);
    auto& w = game.W();
    const double t0 = w.world().clock.time;  // the frame the row ran in
    ASSERT_TRUE(Busy());
    auto& a = Affection();
    // The label starts from the score before the change: 40 now, and 50 when the steps are done.
    EXPECT_EQ(a.affectionNameText->text, "Ethan");
    EXPECT_EQ(a.affectionPercentageText->text, "40%");

    // The next line is written while the gauge shows; its tap is refused.
    ASSERT_TRUE(w.RunUntil([&] { return game.NextVisible(); }, 0.4));
    ASSERT_TRUE(w.Tap("Canvas/NextButton"));
    EXPECT_TRUE(game.NextVisible()) << "a tap during the gauge animation does nothing";

    std::vector<float> values{a.affectionSlider->value()};
    double firstStep = -1;
    // The gauge is sampled once a frame. The limit of five seconds makes a gauge that never
    // finishes fail the checks below instead of hanging the test.
    while (Busy() && w.world().clock.time - t0 < 5) {
        w.Step();
        const float v = a.affectionSlider->value();
        if (v != values.back() && firstStep < 0) firstStep = w.world().clock.time - t0;
        values.push_back(v);
    }
    const double busy = w.world().clock.time - t0;
    int steps = 0;
    // Counts frames in which the gauge visibly moved, which leaves out both the frames between
    // steps and the tiny correction at the end.
    for (size_t i = 1; i < values.size(); ++i) steps += Moved(values[i - 1], values[i]) ? 1 : 0;
    EXPECT_EQ(steps, 30);
    EXPECT_FLOAT_EQ(values.back(), 50.0f);
    EXPECT_EQ(a.affectionPercentageText->text, "50%");
    // Shown after 0.45 + 0.1 s; 30 steps 0.05 s apart, a 0.1 s hold, 0.45 s to hide.
    EXPECT_NEAR(firstStep, 0.55, 0.03);
    // The parts add up: 0.55 s to the first step, 30 times 0.05 s makes 1.5 s, then 0.1 s of hold
    // and 0.45 s to hide, 2.6 s in all.
    EXPECT_NEAR(busy, 2.6, 0.05);
    EXPECT_EQ(game.prefs.GetInt("affection_Book1Ch1Char_ethan", 0), 50);

    ASSERT_TRUE(w.Tap("Canvas/NextButton"));
    EXPECT_FALSE(game.NextVisible()) << "the same tap after the gauge advances";
}

TEST_F(AffectionTest, TheGaugeShowsTheClampedChangeAndADecreaseWithoutSteps) {
    struct Case {
        int total, change;
        float first, last;
        int steps;
        int stored;
    };
    // At the 32-bit limits the score is held there rather than wrapping around.
    for (const Case& c :
         {Case{40, -5, 40, 35, 1, 35}, Case{130, 10, 100, 100, 0, 140},
          Case{-120, 30, -100, -90, 30, -90}, Case{2147483647, 1, 100, 100, 0, 2147483647},
          Case{-2147483647 - 1, -1, -100, -100, 0, -2147483647 - 1}}) {
        SCOPED_TRACE(::testing::Message() << c.total << " + " << c.change);
        // A world of its own for each case, so no stored score carries over from the one before.
        GameplayTestWorld fresh;
        fresh.prefs.SetInt("affection_Book1Ch1Char_ethan", c.total);
        fresh.Play(Add(c.change, "Ethan") + "," + kLine);
        auto* gauge = AffectionManager::instance->affectionSlider;
        std::vector<float> values{gauge->value()};
        while (AffectionManager::instance->ieShowingAffectionChange && values.size() < 600) {
            fresh.W().Step();
            // Only visible moves are recorded, so the length of the list less one is the number of
            // steps.
            if (Moved(values.back(), gauge->value())) values.push_back(gauge->value());
        }
        EXPECT_FLOAT_EQ(values.front(), c.first);
        EXPECT_FLOAT_EQ(gauge->value(), c.last);
        EXPECT_EQ(static_cast<int>(values.size()) - 1, c.steps);
        EXPECT_EQ(fresh.prefs.GetInt("affection_Book1Ch1Char_ethan", 0), c.stored)
            << "the score itself is only held at the 32-bit limits";
    }
}

TEST_F(AffectionTest, AnItemBindingUsesTheItemGaugeAndItsFirstIconStays) {
    // The icon is written in mixed case to show that icon names are matched without regard to it;
    // the list holds "sword". The bound name keeps its case, which the check on "courage" relies
    // on.
    game.Play(Bind("SwOrD", "Courage") + "," + Bind("star", "Courage") + "," + Add(5, "Courage") +
              "," + kLine + "," + Add(5, "Ethan") + "," + kLine);
    auto& a = Affection();
    EXPECT_EQ(a.affectionItemIconNameList.at("Courage"), "sword");
    EXPECT_EQ(*a.ReadAffectionItemIcon("Courage"), a.affectionItemSword)
        << "the second binding is ignored";
    EXPECT_FALSE(a.IsAffectionItem("courage")) << "bound names are matched as written";
    EXPECT_EQ(a.affectionItemIcon->sprite, a.affectionItemSword);
    EXPECT_EQ(a.affectionItemSliderIcon->sprite, a.affectionSliderSword);
    // The animators need frames to take up the change before their states can be read.
    game.W().Step(2);
    EXPECT_EQ(a.affectionItemAnimator->CurrentStateName(), "Expand");
    EXPECT_EQ(a.affectionAnimator->CurrentStateName(), "Hidden");
    auto heartPlaying = [] {
        auto effects = ParticleVFXManager::instance->PlayingEffects();
        return std::find(effects.begin(), effects.end(), "heart") != effects.end();
    };
    EXPECT_FALSE(heartPlaying()) << "an item affection starts no hearts";

    ASSERT_TRUE(game.WaitForLine());
    // The gauge has to finish first, because taps are refused while it shows and the next row
    // would not be reached.
    game.W().FastForwardUntil([&] { return !Busy(); }, 5);
    game.TapThrough();
    game.W().Step(2);
    EXPECT_EQ(a.affectionAnimator->CurrentStateName(), "Expand") << "a heart affection";
    EXPECT_TRUE(heartPlaying());
}

TEST_F(AffectionTest, AResumedChapterRebindsItsIconsAndNeverAddsTwice) {
    // Tutor-box lines leave the resume point where the affection row put it.
    const std::string tip = R"({"command":"narrator","commandValue":"tutorbox","content":"Tip."})";
    // The rows count from 0: binding, add, binding, add, tip. The second add is row 3, so the
    // saved progress is 4.
    game.Play(Bind("sailboat", "Sailing") + "," + Add(7, "Sailing") + "," +
              Bind("pepper", "Spice") + "," + Add(3, "Spice") + "," + tip);
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(game.prefs.GetInt("chapterProgress_Book1Ch1", -1), 4) << "the row after the add";
    game.Quit();

    // The preferences outlive the quit, so this start resumes at row 4. Both bindings lie before
    // it and must be found again, while the adds there must not run a second time.
    game.Start(1, 1);
    ASSERT_TRUE(game.WaitForLine());
    EXPECT_EQ(Affection().affectionItemIconNameList,
              (std::map<std::string, std::string>{{"Sailing", "sailboat"}, {"Spice", "pepper"}}));
    // A repeated add would show here as 14 instead of 7, and below as 6 instead of 3.
    EXPECT_EQ(game.prefs.GetInt("affection_Book1Ch1Char_sailing", 0), 7);
    EXPECT_EQ(game.prefs.GetInt("affection_Book1Ch1Char_spice", 0), 3);
    EXPECT_FALSE(Busy()) << "nothing was added on resume";
}

}  // namespace
}  // namespace storytest
