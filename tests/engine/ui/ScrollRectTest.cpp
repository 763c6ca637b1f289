/*
 * Drives a vertical scroll view with simulated drags, wheel input and direct positioning, and
 * checks where the content ends up. The content hangs from the top edge of the view, so its
 * anchoredPosition.y is the distance scrolled: 0 shows the top and 2000 - 600 = 1400 the bottom.
 * The normalized position runs the other way, from 1 at the top to 0 at the bottom. Movement after
 * a release needs further steps of the world.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestKit.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/RectMask2D.h"

namespace {

using namespace engine;
using namespace uitest;

// A 400 x 600 view at the middle of the screen (y 660..1260) over 2000-tall content.
class ScrollRectTest : public ::testing::Test {
  protected:
    ScrollRectTest() {
        GameObject* canvas = MakeCanvas(w.world());
        Image* view = MakeImage(canvas, "View", {540, 960}, {400, 600});
        view->Object().AddComponent<RectMask2D>();
        scroll = view->Object().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = &EnsureRectTransform(*view->Object().AddChild("Content"));
        // Stretched across the view's width and attached to its top edge; with the pivot on top as
        // well, a positive y moves the content up.
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 2000};
        scroll->content = content;
        scroll->onValueChanged.AddListener([this](Vec2 p) { positions.push_back(p.y); });
        w.Step();
    }
    HeadlessWorld w;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> positions;
};

TEST_F(ScrollRectTest, InertiaCarriesOnAfterReleaseAndDecaysToRest) {
    ASSERT_TRUE(w.Drag(Vec2{540, 800}, {540, 1100}, 10));  // a quick flick upwards
    float released = content->anchoredPosition.y;
    float speed = scroll->velocity.y;
    ASSERT_GT(speed, 100);
    float previousSpeed = speed, previousY = released;
    // The frame limit ends the loop even if the speed never reaches zero; the check after it then
    // fails instead of the test hanging.
    for (int frame = 0; frame < 600 && scroll->velocity.y != 0; ++frame) {
        w.Step();
        EXPECT_LT(scroll->velocity.y, previousSpeed);
        EXPECT_GE(content->anchoredPosition.y, previousY);
        previousSpeed = scroll->velocity.y;
        previousY = content->anchoredPosition.y;
    }
    // Exactly zero, not merely small: the decay has to come to a full stop.
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_GT(content->anchoredPosition.y, released);
    float rest = content->anchoredPosition.y;
    w.Step(10);
    EXPECT_EQ(content->anchoredPosition.y, rest);
    ASSERT_FALSE(positions.empty());
    // Listeners must have been told about the final position, not just about those during the
    // drag.
    EXPECT_FLOAT_EQ(positions.back(), scroll->verticalNormalizedPosition());
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAndClampedNeverLeaves) {
    // Pull the top of the list down by 300: elastic stretch lags the finger.
    ASSERT_TRUE(w.Drag(Vec2{540, 800}, {540, 500}, 10));
    float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -300);
    w.StepSeconds(2);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);  // the top shows

    scroll->movementType = MovementType::Clamped;
    ASSERT_TRUE(w.Drag(Vec2{540, 800}, {540, 500}, 10));
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3);
    // The finger travels 550 of the 1400, so inertia has to cover the rest and then stop exactly
    // at the end.
    ASSERT_TRUE(w.Drag(Vec2{540, 700}, {540, 1250}, 2));  // a fast flick to the far end
    w.StepSeconds(5);
    EXPECT_NEAR(content->anchoredPosition.y, 1400, 1e-2);  // 2000 - 600: the bottom shows
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
    // Half of the 1400 scrollable units, not half of the content's height.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 700, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 1400, 1e-3);
    // Wheel up shows what is above.
    w.GetInput().QueuePointer({0, PointerPhase::Scroll, {540, 960}, {0, 3}});
    // Set after the event is queued but before the step that handles it, so it still applies: 3
    // notches x 50 = 150, and 1400 - 150 = 1250.
    scroll->scrollSensitivity = 50;
    w.Step();
    EXPECT_NEAR(content->anchoredPosition.y, 1250, 1e-3);
}

}  // namespace
