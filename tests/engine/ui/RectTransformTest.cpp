/*
 * Checks how anchors, pivot, offset, size and scale turn into rectangles, first for one child of a
 * 1080 x 1920 canvas and then through nested parents. A test sets the fields or calls a placement
 * helper and reads the rectangle straight back, with no frame step in between. The same rules run
 * through all the numbers: the size is the anchor span of the parent plus sizeDelta, the pivot is
 * placed at the anchor point plus anchoredPosition, and scaling happens about that pivot.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace {

using namespace engine;

// Compares with a small tolerance because the edges come out of float arithmetic; the label tells
// which rectangle failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << label;
}

// Anchors and pivot are fractions, of the parent and of the rect itself, while anchoredPosition
// and sizeDelta are in canvas units.
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    Rect expected;  // on the 1080 x 1920 canvas
};

TEST(RectTransformTest, ChildOfCanvasTable) {
    // Worked example, "full stretch shifted": the size is 1080 - 20 by 1920 - 20, or 1060 x 1900.
    // The pivot lands at (540 + 10, 960 - 10), so the corner is (550 - 530, 950 - 950) = (20, 0).
    // In "mirrored" the negative x scale makes the rect reach left from its pivot at x 100, yet
    // the result still has a positive width and starts at x 0.
    const RectCase cases[] = {
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {1, 1},
         {490, 910, 100, 100}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {1, 1},
         {10, 20, 100, 50}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {1, 1},
         {970, 1850, 100, 50}},
        {"pivot top-left at centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {100, 100},
         {1, 1},
         {540, 860, 100, 100}},
        {"horizontal stretch",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-100, 200},
         {1, 1},
         {50, 860, 980, 200}},
        {"full stretch shifted",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {10, -10},
         {-20, -20},
         {1, 1},
         {20, 0, 1060, 1900}},
        {"scaled about centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {2, 2},
         {440, 860, 200, 200}},
        {"scaled about corner pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 100},
         {100, 100},
         {0.5f, 2},
         {100, 100, 50, 200}},
        {"mirrored", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}, {-1, 1}, {0, 100, 100, 100}},
    };
    for (const RectCase& c : cases) {
        // A fresh world for each row, so no row can depend on objects left by an earlier one.
        World world;
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* rect = canvas->AddChild("Child")->AddComponent<RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->anchoredPosition = c.anchoredPosition;
        rect->sizeDelta = c.sizeDelta;
        rect->localScale = c.scale;
        ExpectRect(rect->WorldRect(), c.expected, c.name);
    }
}

TEST(RectTransformTest, CanvasCoversTheReferenceScreenWhateverItsFields) {
    World world;
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* rect = canvas->GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);  // a canvas brings its rect transform
    // An offset and a scale that would move and enlarge an ordinary rect; on a canvas they must
    // have no effect.
    rect->anchoredPosition = {300, 300};
    rect->localScale = {3, 3};
    ExpectRect(rect->WorldRect(), {0, 0, 1080, 1920}, "canvas");
    // A root without a canvas sits inside the reference screen by the usual rules.
    auto* loose = world.CreateObject("Loose")->AddComponent<RectTransform>();
    // The anchor is the bottom-right corner (1080, 0), so the centre sits at (1030, 50) and the
    // left edge at 980.
    loose->Place({1, 0}, {-50, 50}, {100, 100});
    ExpectRect(loose->WorldRect(), {980, 0, 100, 100}, "root without canvas");
}

TEST(RectTransformTest, ParentScaleAndAnchorsCompose) {
    World world;
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = canvas->AddChild("Panel");
    auto* p = panel->AddComponent<RectTransform>();
    p->Place({0, 0}, {100, 200}, {200, 200});
    p->pivot = {0, 0};
    p->localScale = {0.5f, 0.5f};
    auto* child = panel->AddChild("Corner")->AddComponent<RectTransform>();
    // Anchor and size are in the panel's unscaled units: the top-right corner is at (200, 200)
    // there, and the panel's scale of 0.5 turns the size of 100 into 50 on screen.
    child->Place({1, 1}, {0, 0}, {100, 100});
    child->pivot = {1, 1};
    // The panel covers (100, 200)-(200, 300); the child is its top-right quarter.
    ExpectRect(p->WorldRect(), {100, 200, 100, 100}, "panel");
    ExpectRect(child->WorldRect(), {150, 250, 50, 50}, "child");
    EXPECT_EQ(child->LossyScale(), Vec2(0.5f, 0.5f));
    // The world position is that of the pivot, here the top-right corner, not the centre of the
    // rect.
    EXPECT_EQ(child->WorldPosition(), Vec2(200, 300));
    // A stretched grandchild follows the parent's size, not the screen's.
    auto* fill = panel->AddChild("Fill")->AddComponent<RectTransform>();
    // The insets are left, bottom, right, top. Inside the 200 x 200 panel they leave 200 - 20 - 60
    // = 120 by 200 - 40 - 80 = 80; on screen everything is halved and shifted by (100, 200).
    fill->Stretch(20, 40, 60, 80);
    ExpectRect(fill->LocalRect(), {20, 40, 120, 80}, "stretched local");
    ExpectRect(fill->WorldRect(), {110, 220, 60, 40}, "stretched world");
}

TEST(RectTransformTest, EdgeInsetsAndSizesKeepTheirMeaningForAnyPivot) {
    World world;
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (Vec2 pivot : {Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{1, 0.25f}}) {
        auto* r = canvas->AddChild("R")->AddComponent<RectTransform>();
        r->pivot = pivot;
        // Each call settles one axis, so a left or right call pairs with a top or bottom one
        // before the whole rect is checked.
        r->SetInsetAndSizeFromParentEdge(RectEdge::Left, 30, 200);
        r->SetInsetAndSizeFromParentEdge(RectEdge::Top, 40, 100);
        ExpectRect(r->WorldRect(), {30, 1920 - 40 - 100, 200, 100}, "left/top");
        // Reuses the rect that was pinned to the opposite edges, so nothing of the earlier inset
        // or size may survive.
        r->SetInsetAndSizeFromParentEdge(RectEdge::Right, 10, 50);
        r->SetInsetAndSizeFromParentEdge(RectEdge::Bottom, 20, 60);
        ExpectRect(r->WorldRect(), {1080 - 10 - 50, 20, 50, 60}, "right/bottom");
        r->Stretch(0, 0, 0, 0);
        // The anchors now lie a full canvas width apart, so 500 has to be the final size and not
        // the sizeDelta, which works out at 500 - 1080 = -580.
        r->SetSizeWithCurrentAnchors(0, 500);
        EXPECT_NEAR(r->Size().x, 500, 1e-3);
    }
}

}  // namespace
