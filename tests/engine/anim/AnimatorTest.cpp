/*
 * Runs an Animator frame by frame on a small panel and checks which state it is in and what its
 * clips write to the components. The fixture builds three states and two triggers; the tests call
 * Play or SetTrigger, step the world and read alpha, scale and badge. Entering a state takes one
 * frame at clip time 0, so a clip of n frames needs n + 1 steps to reach its end.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr double kDt = 0.125;  // exact in binary: key times land on frames

// A panel that fades and scales in, with a badge that fades in during the second half.
class AnimatorTest : public ::testing::Test {
  protected:
    // Hidden is where the animator starts when nothing calls Play. Open leads to Show from Hidden
    // alone, and Show passes to Shown when its clip ends. Close names no source state, so it leads
    // to Hidden from the others too.
    void SetUp() override {
        panel = world.CreateObject("Panel");
        rect = panel->AddComponent<RectTransform>();
        group = panel->AddComponent<CanvasGroup>();
        badge = panel->AddChild("Badge")->AddComponent<Graphic>();

        AnimationClip hidden("Hidden");
        hidden.AddTrack(AnimProperty::CanvasGroupAlpha).Key(0, 0.0f);
        AnimationClip show("Show");
        show.AddTrack(AnimProperty::CanvasGroupAlpha).Key(0, 0.0f).Key(0.5f, 1.0f);
        show.AddTrack(AnimProperty::LocalScale)
            .Key(0, Vec2{0.5f, 0.5f}, Ease::OutQuad)
            .Key(0.5f, Vec2{1, 1});
        // The path names a child of the animated object; tracks without one act on the panel
        // itself.
        show.AddTrack(AnimProperty::GraphicAlpha, "Badge").Key(0.25f, 0.0f).Key(0.5f, 1.0f);
        AnimationClip shown("Shown");
        shown.AddTrack(AnimProperty::CanvasGroupAlpha).Key(0, 1.0f);

        animator = panel->AddComponent<Animator>();
        animator->AddState("Hidden", hidden);
        animator->AddState("Show", show, "Shown");
        animator->AddState("Shown", shown);
        animator->AddTransition("Open", "Show", "Hidden");
        animator->AddTransition("Close", "Hidden");
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
    }

    World world;
    GameObject* panel = nullptr;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* badge = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerEntersStateThenNextStateWhenTheClipEnds) {
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_EQ(group->alpha, 0);

    animator->SetTrigger("Open");
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Show");
    EXPECT_FALSE(animator->IsTriggerSet("Open")) << "the transition consumes its trigger";
    EXPECT_EQ(group->alpha, 0) << "a state shows its first frame when entered";

    // Each step is 0.125 s of a 0.5 s clip, a quarter of its length. In the third row the time is
    // 0.375 s, half way between the badge's keys at 0.25 and 0.5, so its alpha is 0.5.
    struct Frame {
        float alpha, scale, badgeAlpha, normalizedTime;
    };
    const Frame frames[] = {
        {0.25f, 0.71875f, 0, 0.25f},  // OutQuad(0.25) = 0.4375 of the way
        {0.5f, 0.875f, 0, 0.5f},
        {0.75f, 0.96875f, 0.5f, 0.75f},
    };
    for (const Frame& f : frames) {
        Step();
        EXPECT_FLOAT_EQ(group->alpha, f.alpha);
        EXPECT_FLOAT_EQ(rect->localScale.x, f.scale);
        EXPECT_FLOAT_EQ(badge->color.a, f.badgeAlpha);
        EXPECT_FLOAT_EQ(animator->NormalizedTime(), f.normalizedTime);
    }
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Shown");
    EXPECT_EQ(group->alpha, 1);
    // The last frame checked had a scale of 0.96875, so a scale of 1 also proves that the end of
    // Show was written before the state changed.
    EXPECT_EQ(rect->localScale, (Vec2{1, 1})) << "properties without a track keep their value";
}

TEST_F(AnimatorTest, UntakenTriggerWaitsAndAnyStateTransitionsComeFirst) {
    animator->Play("Shown");
    Step();
    animator->SetTrigger("Open");  // only leaves Hidden
    Step(3);
    EXPECT_EQ(animator->CurrentStateName(), "Shown");
    EXPECT_TRUE(animator->IsTriggerSet("Open"));

    // Both triggers are set now, but the step takes only one transition: Close leads to Hidden,
    // and Open has to wait for the step after.
    animator->SetTrigger("Close");
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Show") << "the waiting trigger fires from Hidden";

    animator->SetTrigger("Close");
    // Without the reset, Close would lead back to Hidden in the next step.
    animator->ResetTrigger("Close");
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Show");
}

TEST_F(AnimatorTest, DeactivatedObjectKeepsItsStateAndResumes) {
    animator->Play("Show");
    Step(3);  // entered, then 0.25 s in
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    panel->SetActive(false);
    // These ten frames are 1.25 s, longer than the clip, so counting them would have ended in
    // Shown. The one frame after them brings the clip to 0.375 of 0.5 s, which is alpha 0.75.
    Step(10);
    panel->SetActive(true);
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Show");
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
}

TEST_F(AnimatorTest, LoopingClipsWrapOthersHoldAndActiveTracksStep) {
    AnimationClip pulse("Pulse", 0.5f, true);
    pulse.AddTrack(AnimProperty::AnchoredPositionY).Key(0, 0.0f).Key(0.5f, 100.0f);
    pulse.AddTrack(AnimProperty::Active, "Badge").Key(0, true).Key(0.25f, false);
    animator->AddState("Pulse", pulse);
    animator->speed = 2;  // 0.25 s of clip per frame

    animator->Play("Pulse");
    Step();
    EXPECT_TRUE(badge->Object().activeSelf());
    Step();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 50);
    EXPECT_FALSE(badge->Object().activeSelf()) << "active flips at its key";
    Step(2);  // 0.75 s: wrapped to 0.25
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 50);
    // Normalized time is not wrapped by looping: 0.75 s of a 0.5 s clip is 1.5.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.5f);

    animator->Play("Shown", 0);
    animator->AddState("Drop", [] {
        AnimationClip drop("Drop");
        drop.AddTrack(AnimProperty::AnchoredPositionY).Key(0, 0.0f).Key(0.25f, -40.0f);
        return drop;
    }());
    animator->Play("Drop");
    // One frame to enter and three of 0.25 s: 0.75 s in a clip that ends at 0.25 s.
    Step(4);
    EXPECT_EQ(animator->CurrentStateName(), "Drop");
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -40) << "a clip without next state holds its end";
    EXPECT_GT(animator->NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, UnknownNamesAndMissingTargetsWarn) {
    LogCapture log;
    Step();
    animator->Play("Spin");
    animator->SetTrigger("Wiggle");
    AnimationClip lost("Lost");
    lost.AddTrack(AnimProperty::GraphicAlpha, "Nowhere").Key(0, 1.0f);
    animator->AddState("Lost", lost);
    // A track without a target only warns; the state is entered all the same.
    animator->Play("Lost");
    Step();
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "Animator on 'Panel' has no state 'Spin'"));
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "Animator on 'Panel' has no trigger 'Wiggle'"));
    EXPECT_TRUE(log.ContainsAt(
        LogLevel::Warning,
        "Animator on 'Panel': clip 'Lost' has no target for 'Nowhere graphic.alpha'"));
    EXPECT_EQ(animator->CurrentStateName(), "Lost");
}

}  // namespace
}  // namespace engine
