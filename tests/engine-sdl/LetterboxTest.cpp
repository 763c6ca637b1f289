/*
 * Checks the fit of a 1080 x 1920 reference screen into a window of another shape, and the mapping
 * of points both ways. The scale is the smaller of the two side ratios and the leftover space is
 * split evenly into bars. Window y runs down and reference y runs up, so each mapping also flips
 * y.
 */
#include <gtest/gtest.h>

#include "engine-sdl/Letterbox.h"

namespace engine {
namespace {

constexpr Vec2 kReference{1080, 1920};

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST(LetterboxTest, FitsTheReferenceScreenAndMapsWindowPointsWithYUp) {
    struct Case {
        float width, height;
        float scale, offsetX, offsetY;
    };
    // For 1920 x 1080 the ratios are 1.778 and 0.5625. The smaller wins, the content is 1080 *
    // 0.5625 = 607.5 wide, and each bar is (1920 - 607.5) / 2 = 656.25.
    const Case cases[] = {
        {540, 960, 0.5f, 0, 0},               // the default window: exact fit
        {1080, 1920, 1, 0, 0},                // the screenshot target
        {1920, 1080, 0.5625f, 656.25f, 0},    // landscape monitor: bars left and right
        {540, 1200, 0.5f, 0, 120},            // tall phone: bars above and below
        {1000, 1000, 0.520833f, 218.75f, 0},  // square
    };
    for (const Case& c : cases) {
        Letterbox box = Letterbox::Fit(c.width, c.height, kReference);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_NEAR(box.scale, c.scale, 1e-4f);
        EXPECT_NEAR(box.offsetX, c.offsetX, 0.01f);
        EXPECT_NEAR(box.offsetY, c.offsetY, 0.01f);
        float right = c.offsetX + 1080 * c.scale, bottom = c.offsetY + 1920 * c.scale;
        // The content's corners in the window are the reference screen's corners.
        ExpectNear(box.WindowToReference({c.offsetX, c.offsetY}), {0, 1920}, "top-left");
        ExpectNear(box.WindowToReference({right, bottom}), {1080, 0}, "bottom-right");
        ExpectNear(box.WindowToReference({c.width / 2, c.height / 2}), {540, 960}, "centre");
        ExpectNear(box.ReferenceToWindow({1080, 1920}), {right, c.offsetY}, "top-right back");
        // In the landscape case this point lies on a bar. It still comes back unchanged because
        // the mapping does not clamp to the screen.
        ExpectNear(box.ReferenceToWindow(box.WindowToReference({12, 34})), {12, 34}, "round trip");
    }
}

TEST(LetterboxTest, PointsOnTheBarsFallOutsideTheReferenceScreen) {
    Letterbox box = Letterbox::Fit(1920, 1080, kReference);
    Rect screen{0, 0, 1080, 1920};
    // x = 100 maps to (100 - 656.25) / 0.5625, about -989, and x = 1800 to about 2033; both miss
    // the range 0 to 1080.
    EXPECT_FALSE(screen.Contains(box.WindowToReference({100, 540})));
    EXPECT_FALSE(screen.Contains(box.WindowToReference({1800, 540})));
    EXPECT_TRUE(screen.Contains(box.WindowToReference({960, 540})));
}

TEST(LetterboxTest, AnEmptyWindowShowsNothing) {
    // A zero width makes the scale 0, which cannot be divided by. The mapping must still give a
    // point outside the screen, so that nothing there can be hit.
    Letterbox box = Letterbox::Fit(0, 960, kReference);
    EXPECT_EQ(box.scale, 0);
    EXPECT_FALSE(Rect({0, 0, 1080, 1920}).Contains(box.WindowToReference({0, 0})));
}

}  // namespace
}  // namespace engine
