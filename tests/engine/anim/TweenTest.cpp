/*
 * Tests the easing curves and the tweens that use them: values, loops, delays, killing and the tie
 * to a target's life. A tween shows its start in the first frame and advances from the next, so
 * with steps of 0.125 s a 0.5 s tween ends in its fifth frame. Tweens are made through static
 * Tween calls that name no world, and they move when the test's world steps. The last test checks
 * the AnimRuntime attached to a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// An exact binary fraction, so elapsed times add up without rounding.
constexpr double kDt = 0.125;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(TweenEaseTest, EndpointsAndMidValues) {
    // Relies on the ease values running unbroken from 0 to InOutElastic; an ease placed after that
    // one would be left out.
    for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
        auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(EaseValue(ease, 0), 0, 1e-6) << "ease " << e;
        EXPECT_NEAR(EaseValue(ease, 1), 1, 1e-6) << "ease " << e;
        EXPECT_NEAR(EaseValue(ease, 2), 1, 1e-6) << "t is clamped, ease " << e;
    }
    // Back and elastic curves leave the range 0 to 1, as InBack does with -0.0877 at 0.5, so users
    // of an eased value must expect that.
    const std::vector<EaseCase> cases = {
        {Ease::Linear, 0.5f, 0.5f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.29289f},      {Ease::OutSine, 0.5f, 0.70711f},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    // The sine values in the table are rounded to five digits, which needs a wider tolerance than
    // the end points.
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    EXPECT_EQ(EaseFromName("outBack"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("bouncy"), std::nullopt);
}

class TweenTest : public ::testing::Test {
  protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
    }
    // Values seen after each frame.
    std::vector<float> Run(int frames, float& value) {
        // The value parameter must be the variable the tween writes, as it is read again after
        // each step.
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            Step();
            seen.push_back(value);
        }
        return seen;
    }
    World world;
};

TEST_F(TweenTest, ShowsStartFirstThenReachesEndAndCompletesOnce) {
    float value = 2;
    int completed = 0;
    // The getter supplies the start, 2. The 8 units up to 10 take four frames of 2 each, after the
    // frame that shows the start.
    Tweener tween = Tween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.5f)
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { ++completed; });
    EXPECT_EQ(Run(5, value), (std::vector<float>{2, 4, 6, 8, 10}));
    EXPECT_FALSE(tween.IsActive());
    Step(3);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        LoopType type;
        std::vector<float> values;
    };
    const std::vector<Case> cases = {
        {LoopType::Restart, {0, 5, 0, 5, 10, 10}},
        {LoopType::Yoyo, {0, 5, 10, 5, 0, 0}},
    };
    for (const auto& c : cases) {
        // The tween writes to this variable by reference, so it must be over before the case ends.
        // Two loops of two frames and the start frame make five.
        float value = 0;
        Tweener tween = Tween::FromTo([&](float v) { value = v; }, 0.0f, 10.0f, 0.25f)
                            .SetEase(Ease::Linear)
                            .SetLoops(2, c.type);
        // At 0.25 s Restart already shows the start of its second loop, 0, while Yoyo shows its
        // turning point, 10, and ends where it began. The sixth value shows that a finished tween
        // leaves the result alone.
        EXPECT_EQ(Run(6, value), c.values) << "loop type " << static_cast<int>(c.type);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, DelayAndUnscaledTimeRunWhileTheGameIsPaused) {
    world.clock.timeScale = 0;
    float scaled = 0, unscaled = 0;
    bool called = false;
    Tween::FromTo([&](float v) { scaled = v; }, 0.0f, 1.0f, 0.25f).SetEase(Ease::Linear);
    Tween::FromTo([&](float v) { unscaled = v; }, 0.0f, 1.0f, 0.25f)
        .SetEase(Ease::Linear)
        .SetDelay(0.25f)
        .SetUnscaledTime();
    Tween::DelayedCall(0.25f, [&] { called = true; }).SetUnscaledTime();

    Step(3);  // first frame shows the start, two frames of delay
    EXPECT_EQ(unscaled, 0);
    EXPECT_TRUE(called);
    // With the delay over, these two frames are the 0.25 s of the tween itself.
    Step(2);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0) << "scaled time stands still at timeScale 0";
}

TEST_F(TweenTest, HelpersMoveTheirPropertiesAndKeepAlphaInRange) {
    GameObject* object = world.CreateObject("Card");
    auto* graphic = object->AddComponent<Graphic>();
    auto* group = object->AddComponent<CanvasGroup>();
    // No RectTransform was added by hand; the object gets it along with Graphic.
    RectTransform* rect = &graphic->rectTransform();

    Tween::AnchorPos(rect, {100, 50}, 0.5f);
    Tween::Scale(rect, 2.0f, 0.5f);
    Tween::Fade(graphic, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([] {});
    // A start of 0.5 leaves OutBack room to overshoot: half way it would give 0.5 + 0.5 * 1.0877,
    // about 1.04, if the fade did not limit alpha.
    graphic->color.a = 0.5f;
    Tween::Fade(group, 0.0f, 0.5f);
    for (int i = 0; i < 6; ++i) {
        Step();
        EXPECT_LE(graphic->color.a, 1.0f) << "frame " << i;
    }
    EXPECT_EQ(rect->anchoredPosition, (Vec2{100, 50}));
    EXPECT_EQ(rect->localScale, (Vec2{2, 2}));
    EXPECT_EQ(graphic->color.a, 1.0f);
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(TweenTest, KillByTargetCanJumpToTheEnd) {
    auto* rect = world.CreateObject("Badge")->AddComponent<RectTransform>();
    bool completed = false;
    Tweener tween = Tween::AnchorPos(rect, {0, 300}, 1.0f).OnComplete([&] { completed = true; });
    Tweener other = Tween::Scale(rect, 3.0f, 1.0f);
    Step(2);
    // The result is the number of tweens ended. With true they jump to their end values and
    // complete inside the call, without another step.
    EXPECT_EQ(Tween::Kill(rect, true), 2);
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 300}));
    EXPECT_EQ(rect->localScale, (Vec2{3, 3}));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(other.IsActive());

    completed = false;
    tween = Tween::AnchorPos(rect, {0, 0}, 1.0f).OnComplete([&] { completed = true; });
    Step();
    tween.Kill();
    // These 1.25 s are longer than the killed tween would have run, yet the position stays at the
    // start it showed.
    Step(10);
    EXPECT_FALSE(completed) << "a plain Kill skips OnComplete";
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 300}));
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    GameObject* panel = world.CreateObject("Panel");
    GameObject* child = panel->AddChild("Icon");
    auto* rect = child->AddComponent<RectTransform>();
    auto* graphic = child->AddComponent<Graphic>();
    int completed = 0;
    Tweener move = Tween::AnchorPos(rect, {100, 0}, 1.0f).OnComplete([&] { ++completed; });
    // The delay keeps this tween waiting at the moment its target is destroyed.
    Tweener fade = Tween::Fade(graphic, 0.0f, 0.1f).SetDelay(0.5f).OnComplete([&] { ++completed; });
    float free = 0;
    // This tween writes a plain variable, so only SetTarget ties it to the panel. Without that it
    // would run to its end and raise the count.
    Tween::To([&] { return free; }, [&](float v) { free = v; }, 1.0f, 1.0f)
        .SetTarget(panel)
        .OnComplete([&] { ++completed; });
    Step(2);

    world.Destroy(panel);  // the child and its components go with it
    // 2.5 s, past the time at which each of the three tweens would have completed.
    Step(20);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    move.Kill(true);  // stale handles are harmless
}

TEST(AnimRuntimeTest, AttachesOncePerWorldAndAgainForANewWorld) {
    for (int round = 0; round < 2; ++round) {
        // The second world may lie at the same address as the first, so a runtime remembered by
        // address alone would be the wrong one.
        World world;
        AnimRuntime& runtime = AnimRuntime::Of(world);
        EXPECT_EQ(&AnimRuntime::Of(world), &runtime);
        EXPECT_EQ(AnimRuntime::Find(world), &runtime);
        float value = 0;
        // This tween is still running when its world ends. It refers to this round's value, so the
        // next round must not advance it.
        Tween::FromTo([&](float v) { value = v; }, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
        world.Step(kDt);
        // The first step showed the start, so this one gives the single advance of 0.125; a
        // runtime attached twice would move the value further.
        world.Step(kDt);
        EXPECT_FLOAT_EQ(value, 0.125f) << "one advance per frame, round " << round;
    }
}

}  // namespace
}  // namespace engine
