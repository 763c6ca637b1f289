// What the renderer is handed: order, combined colour, clipping.
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

namespace {

using namespace engine;
using namespace uitest;

// Reduces the list to object paths in draw order, so one comparison checks both which graphics are
// present and how they are sorted.
std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> out;
    for (const UiDrawItem& i : items) out.push_back(i.graphic->Object().Path());
    return out;
}

TEST(UiDrawListTest, BackToFrontByCanvasOrderThenHierarchy) {
    HeadlessWorld w;
    // Created before Game although it sorts above it, so the expected order can't come from
    // creation order.
    GameObject* top = MakeCanvas(w.world(), "Top", 5);
    GameObject* game = MakeCanvas(w.world(), "Game", 0);
    MakeImage(top, "Toast", {540, 960}, {10, 10});
    Image* panel = MakeImage(game, "Panel", {540, 960}, {500, 500});
    // A child is drawn straight after its parent and before the parent's next sibling, which puts
    // Icon between Panel and Footer.
    MakeImage(&panel->Object(), "Icon", {10, 10}, {10, 10});
    MakeImage(game, "Footer", {540, 100}, {500, 100});
    MakeImage(game, "Off", {540, 100}, {500, 100})->Object().SetActive(false);
    // Has the same sorting order as Game, so this also fixes the tie: a persistent canvas comes
    // after the scene's own, under an unchanged path.
    w.world().DontDestroyOnLoad(MakeCanvas(w.world(), "Persistent", 0));
    MakeImage(w.Find("Persistent"), "Spinner", {540, 960}, {10, 10});
    w.Step();
    EXPECT_EQ(Names(BuildUiDrawList(w.world())),
              (std::vector<std::string>{"Game/Panel", "Game/Panel/Icon", "Game/Footer",
                                        "Persistent/Spinner", "Top/Toast"}));
}

// The canvases are remembered between frames; each change below must still show in
// the very next list, including those that give the tree no new structure version.
TEST(UiDrawListTest, CanvasOrderFollowsEveryChangeAtOnce) {
    HeadlessWorld w;
    GameObject* game = MakeCanvas(w.world(), "Game", 0);
    GameObject* top = MakeCanvas(w.world(), "Top", 5);
    MakeImage(game, "Panel", {540, 960}, {10, 10});
    MakeImage(top, "Toast", {540, 960}, {10, 10});
    // Builds a new list on each call without stepping the world, so the checks before the Step
    // below see changes made within the same frame.
    auto names = [&] { return Names(BuildUiDrawList(w.world())); };
    EXPECT_EQ(names(), (std::vector<std::string>{"Game/Panel", "Top/Toast"}));
    // 9 is above Top's 5, so the two canvases swap places.
    game->GetComponent<Canvas>()->sortingOrder = 9;  // a plain field
    EXPECT_EQ(names(), (std::vector<std::string>{"Top/Toast", "Game/Panel"}));
    w.world().Destroy(top);  // only marked until the frame ends
    EXPECT_EQ(names(), (std::vector<std::string>{"Game/Panel"}));
    // Destroys only the Canvas component. Game and its Panel still exist, but with no canvas above
    // it Panel is not drawn.
    w.world().Destroy(game->GetComponent<Canvas>());
    MakeImage(MakeCanvas(w.world(), "Late", 1), "Badge", {540, 960}, {10, 10});
    EXPECT_EQ(names(), (std::vector<std::string>{"Late/Badge"}));
    // Ending the frame carries out the pending destruction, and the list must come out the same as
    // while the objects were only marked.
    w.Step();
    EXPECT_EQ(names(), (std::vector<std::string>{"Late/Badge"}));
}

TEST(UiDrawListTest, ColourMultipliesTintAndGroupAlphasAndSkipsInvisible) {
    HeadlessWorld w;
    GameObject* canvas = MakeCanvas(w.world());
    GameObject* outer = MakeRect(canvas, "Outer", {540, 960}, {500, 500});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = MakeRect(outer, "Inner", {250, 250}, {400, 400});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    Image* image = MakeImage(inner, "Image", {200, 200}, {100, 100});
    image->color = {1, 0.5f, 1, 0.8f};
    image->tint = {0.5f, 1, 1, 0.5f};
    Image* gone = MakeImage(inner, "Gone", {200, 200}, {100, 100});
    // A graphic whose alpha is zero is left out of the list altogether.
    gone->color.a = 0;
    w.Step();

    auto items = BuildUiDrawList(w.world());
    ASSERT_EQ(Names(items), (std::vector<std::string>{"Canvas/Outer/Inner/Image"}));
    // Colour times tint gives (0.5, 0.5, 1) and alpha 0.8 * 0.5 = 0.4. The two groups contribute
    // 0.5 * 0.5 = 0.25, which leaves 0.1.
    EXPECT_EQ(items[0].color, (Color{0.5f, 0.5f, 1, 0.8f * 0.5f * 0.25f}));
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.1f);
    // The walk up the parents now ends at the inner group, so the outer 0.5 no longer multiplies
    // in and the result rises from 0.25 to 0.5.
    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(image->Object()), 0.5f);
    // A disabled group counts for nothing, and its ignoreParentGroups flag goes with it. The value
    // is the same as before but comes from the other group.
    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(image->Object()), 0.5f);  // only the outer one now
    // Positions count from the parent's lower left corner: Outer starts at (290, 710), Inner at
    // (340, 760), so the image is centred on (540, 960) and starts 50 before that on each axis.
    EXPECT_EQ(items[0].rect, (Rect{490, 910, 100, 100}));
}

TEST(UiDrawListTest, MaskedChildrenCarryTheClipAndTheMaskMayHideItself) {
    HeadlessWorld w;
    GameObject* canvas = MakeCanvas(w.world());
    Image* viewport = MakeImage(canvas, "Viewport", {540, 960}, {200, 200});
    auto* mask = viewport->Object().AddComponent<Mask>();
    // Row covers y 960 to 1360 while the viewport ends at 1060, so it is partly visible and has to
    // be listed with a clip.
    MakeImage(&viewport->Object(), "Row", {100, 300}, {100, 400});
    w.Step();
    auto items = BuildUiDrawList(w.world());
    ASSERT_EQ(Names(items), (std::vector<std::string>{"Canvas/Viewport", "Canvas/Viewport/Row"}));
    EXPECT_FALSE(items[0].clip);
    ASSERT_TRUE(items[1].clip);
    // The clip is the viewport's whole rect, not its overlap with Row.
    EXPECT_EQ(*items[1].clip, (Rect{440, 860, 200, 200}));
    // Hides only the viewport's own graphic; the children below it stay in the list.
    mask->showMaskGraphic = false;
    EXPECT_EQ(Names(BuildUiDrawList(w.world())), (std::vector<std::string>{"Canvas/Viewport/Row"}));
}

}  // namespace
