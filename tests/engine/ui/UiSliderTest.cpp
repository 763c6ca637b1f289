/*
 * Checks that a slider turns pointer positions into values and that its fill and handle follow.
 * The fixture builds the usual tree of a fill and a handle, each inside its own area, and records
 * the values passed to onValueChanged. The tests then drag the handle, press the bare track, or
 * try a slider that is not interactable, and use TrackX to turn a fraction of the track into a
 * screen position.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/Slider.h"

namespace {

using namespace engine;
using namespace uitest;

// A 400 x 40 slider at the middle of the screen; its handle slides from x 350 to 730.
class UiSliderTest : public ::testing::Test {
  protected:
    UiSliderTest() {
        GameObject* canvas = MakeCanvas(w.world());
        GameObject* root = MakeRect(canvas, "Slider", {540, 960}, {400, 40});
        root->AddComponent<Image>();
        slider = root->AddComponent<Slider>();
        GameObject* fillArea = root->AddChild("Fill Area");
        EnsureRectTransform(*fillArea).Stretch();
        fill = &EnsureRectTransform(*fillArea->AddChild("Fill"));
        // No size of its own, so the fill's extent comes from its anchors alone, which is what the
        // tests read.
        fill->sizeDelta = {0, 0};
        fill->Object().AddComponent<Image>();
        GameObject* handleArea = root->AddChild("Handle Slide Area");
        // Insets the area by 10 on the left and right, half the handle's width of 20. The slider
        // spans x 340 to 740, so the handle's centre runs from 350 to 730 and its edges stay
        // inside.
        EnsureRectTransform(*handleArea).Stretch(10, 0, 10, 0);
        handle = &EnsureRectTransform(*handleArea->AddChild("Handle"));
        handle->sizeDelta = {20, 0};
        slider->targetGraphic = handle->Object().AddComponent<Image>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->minValue = 0;
        slider->maxValue = 10;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        slider->UpdateVisuals();
        w.Step();
    }
    // Maps 0 to 350 and 1 to 730, so 0.5 gives 540 and 0.7 gives 616.
    float TrackX(float fraction) const { return 350 + 380 * fraction; }

    HeadlessWorld w;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;
};

TEST_F(UiSliderTest, DraggingTheHandleSetsTheValueAlongTheTrack) {
    EXPECT_EQ(handle->WorldRect().Center(), Vec2(350, 960));
    ASSERT_TRUE(
        w.Drag(Vec2{352, 960}, {TrackX(0.5f) + 2, 960}, 8));  // grabbed 2 right of its centre
    // The drag ends at 542, and the 2 by which the handle was grabbed off centre is kept: (540 -
    // 350) / 380 * 10 = 5. Without it the value would be about 5.05, outside the tolerance.
    EXPECT_NEAR(slider->value(), 5, 1e-3);
    EXPECT_NEAR(slider->normalizedValue(), 0.5f, 1e-4);
    EXPECT_NEAR(fill->anchorMax.x, 0.5f, 1e-4);
    EXPECT_NEAR(handle->WorldRect().Center().x, 540, 1e-3);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back(), 5, 1e-3);
    // Past the end it stops at the maximum.
    ASSERT_TRUE(w.Drag("Canvas/Slider/Handle Slide Area/Handle", {2000, 960}, 4));
    EXPECT_EQ(slider->value(), 10);
}

TEST_F(UiSliderTest, PressingTheTrackJumpsThereByDirectionAndWholeNumbers) {
    struct Case {
        SliderDirection direction;
        bool whole;
        float expected;
    };
    const Case cases[] = {
        {SliderDirection::LeftToRight, false, 7},
        {SliderDirection::LeftToRight, true, 7},
        {SliderDirection::RightToLeft, false, 3},
    };
    for (const Case& c : cases) {
        slider->direction = c.direction;
        slider->wholeNumbers = c.whole;
        // Sends the handle back to its starting end, so the next press lands on the bare track.
        // Left at 7, it would lie under the second row's press.
        slider->SetValueWithoutNotify(0);
        // With whole numbers the press is 5 further right, at 621, which is 7.13 on the scale and
        // must round to 7. Right to left, 0.7 of the way along leaves 0.3, hence 3.
        ASSERT_TRUE(w.TapPoint({TrackX(0.7f) + (c.whole ? 5.0f : 0.0f), 970}));
        EXPECT_NEAR(slider->value(), c.expected, 1e-3) << static_cast<int>(c.direction) << c.whole;
    }
    EXPECT_NEAR(fill->anchorMin.x, 0.7f, 1e-4);  // right to left fills from the right
    EXPECT_EQ(fill->anchorMax.x, 1);
}

TEST_F(UiSliderTest, NonInteractableSliderKeepsItsValue) {
    slider->SetValue(2);
    // SetValue reported the 2, so the list is emptied to make any later entry the drag's doing.
    changes.clear();
    slider->interactable = false;
    // Starts on the handle's centre at x 426 and ends at 692, which would set 9 if the slider
    // reacted. Drag still succeeds, because the touch did reach a widget.
    ASSERT_TRUE(w.Drag(Vec2{TrackX(0.2f), 960}, {TrackX(0.9f), 960}, 5));
    EXPECT_EQ(slider->value(), 2);
    EXPECT_TRUE(changes.empty());
}

}  // namespace
