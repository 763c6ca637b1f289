// Which widget takes a touch: canvas groups, interactability, draw order, masks.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/RectMask2D.h"

namespace {

using namespace engine;
using namespace uitest;

// The centre of the 1080 x 1920 area that the popup covers, used wherever widgets are meant to
// overlap.
constexpr Vec2 kMiddle{540, 960};

// Members are initialised in the order they are declared, so w has to stay above canvas, whose
// initialiser uses it. The counter below belongs to the button that a test covers with something
// else.
class UiHitTest : public ::testing::Test {
  protected:
    HeadlessWorld w;
    GameObject* canvas = MakeCanvas(w.world());
    int below = 0;
};

TEST_F(UiHitTest, CanvasGroupThatBlocksRaycastsKeepsTouchesFromTheButtonBelow) {
    MakeButton(canvas, "Below", kMiddle, {200, 100}, &below);
    // Covers the whole screen, and its Dim image is what takes the touches that would otherwise
    // reach Below. Ok is added after Dim and is therefore on top of it.
    GameObject* popup = MakeRect(canvas, "Popup", kMiddle, {1080, 1920});
    auto* group = popup->AddComponent<CanvasGroup>();
    MakeImage(popup, "Dim", kMiddle, {1080, 1920});
    int ok = 0;
    MakeButton(popup, "Ok", {540, 300}, {200, 100}, &ok);
    w.Step();

    // Tap returns false when another widget lies over the named one at the touched point, and
    // LastInputError then names that widget.
    EXPECT_FALSE(w.Tap("Canvas/Below"));
    EXPECT_EQ(w.LastInputError(), "Tap 'Canvas/Below': 'Canvas/Popup/Dim' is on top at (540, 960)");
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(w.Tap("Canvas/Popup/Ok"));
    EXPECT_EQ(ok, 1);

    group->blocksRaycasts = false;  // the whole popup lets touches through
    EXPECT_TRUE(w.Tap("Canvas/Below"));
    EXPECT_EQ(below, 1);
    // Ok sits in the same group, so it has become transparent to touches along with Dim, and its
    // count stays at 1.
    EXPECT_FALSE(w.Tap("Canvas/Popup/Ok"));
    EXPECT_EQ(ok, 1);

    // A group that ignores its parents decides for its own subtree.
    auto* inner = w.Find("Canvas/Popup/Ok")->AddComponent<CanvasGroup>();
    // The new group still blocks raycasts by default, and it no longer asks the popup's group, so
    // Ok can be touched again while Dim stays transparent.
    inner->ignoreParentGroups = true;
    EXPECT_TRUE(w.Tap("Canvas/Popup/Ok"));
    EXPECT_EQ(ok, 2);
}

TEST_F(UiHitTest, NonInteractableButtonIgnoresTheTapAndStillBlocksIt) {
    MakeButton(canvas, "Below", kMiddle, {200, 100}, &below);
    int top = 0;
    Button* topButton = MakeButton(canvas, "Top", kMiddle, {200, 100}, &top);
    topButton->interactable = false;
    w.Step();

    // The result of Tap tells whether the touch reached the widget, not whether a click followed,
    // so the counters have to be checked separately.
    EXPECT_TRUE(w.Tap("Canvas/Top"));  // the touch reached it...
    EXPECT_EQ(top, 0);                 // ...and it did nothing
    EXPECT_EQ(below, 0);
    EXPECT_EQ(topButton->CurrentSelectionState(), SelectionState::Disabled);
    // Being disabled does not make Top transparent: it still lies over Below and the touch stops
    // there.
    EXPECT_FALSE(w.Tap("Canvas/Below"));
    EXPECT_EQ(below, 0);

    topButton->interactable = true;
    EXPECT_TRUE(w.Tap("Canvas/Top"));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(below, 0);
}

TEST_F(UiHitTest, ButtonInsideNonInteractableGroupIsDisabledAndBlocks) {
    MakeButton(canvas, "Below", kMiddle, {200, 100}, &below);
    GameObject* panel = MakeRect(canvas, "Panel", kMiddle, {400, 400});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->interactable = false;
    int inside = 0;
    Button* button = MakeButton(panel, "Button", {200, 200}, {200, 100}, &inside);
    // Ten steps are about 0.17 s, enough for the fade to finish, so the tint can be compared
    // exactly with disabledColor.
    w.Step(10);  // the tint fades over 0.1 s

    EXPECT_TRUE(w.Tap("Canvas/Panel/Button"));
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(below, 0);
    // The button's own interactable flag was never touched; the answer comes from the group above
    // it.
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(button->TargetGraphic()->tint, button->colors.disabledColor);

    // The tap right after this clicks without a separate Step, so the group's flag does not need a
    // settling frame.
    group->interactable = true;
    EXPECT_TRUE(w.Tap("Canvas/Panel/Button"));
    EXPECT_EQ(inside, 1);
}

TEST_F(UiHitTest, TopMostIsByCanvasOrderThenSiblingOrder) {
    // The overlay canvas exists first but sorts above the game canvas.
    GameObject* overlay = MakeCanvas(w.world(), "Overlay", 10);
    int over = 0, first = 0, second = 0;
    MakeButton(overlay, "Over", kMiddle, {100, 100}, &over);
    MakeButton(canvas, "First", {540, 500}, {100, 100}, &first);
    Button* secondButton = MakeButton(canvas, "Second", {540, 500}, {100, 100}, &second);
    MakeButton(canvas, "Centre", kMiddle, {100, 100}, &below);
    w.Step();

    EXPECT_FALSE(w.Tap("Canvas/Centre"));
    // A Tap that returns false has still sent its touch, and the widget on top received it. That
    // is why over, and later second, end at 1.
    EXPECT_EQ(over, 1);
    overlay->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_TRUE(w.Tap("Canvas/Centre"));
    EXPECT_EQ(below, 1);

    EXPECT_FALSE(w.Tap("Canvas/First"));  // the later sibling is drawn on top
    EXPECT_EQ(second, 1);
    // Three ways follow to take Second out of the way: it stops taking touches, it is inactive, or
    // it is drawn earlier. Each one is undone before the next, and each gives First one click,
    // three in all.
    secondButton->TargetGraphic()->raycastTarget = false;
    EXPECT_TRUE(w.Tap("Canvas/First"));
    secondButton->TargetGraphic()->raycastTarget = true;
    secondButton->Object().SetActive(false);
    EXPECT_TRUE(w.Tap("Canvas/First"));
    secondButton->Object().SetActive(true);
    secondButton->Object().SetSiblingIndex(0);  // now below First
    EXPECT_TRUE(w.Tap("Canvas/First"));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 1);
}

TEST_F(UiHitTest, MaskClipsTouchesToItsRect) {
    // Shares its centre with Outside, so a touch that the mask keeps from Outside has something
    // beneath it to land on.
    MakeButton(canvas, "Behind", {740, 960}, {100, 100}, &below);
    GameObject* viewport = MakeRect(canvas, "Viewport", kMiddle, {200, 200});
    viewport->AddComponent<RectMask2D>();
    int inside = 0;
    // Centred at canvas (740, 960): past the viewport's right edge at 640.
    MakeButton(viewport, "Outside", {300, 100}, {100, 100}, &inside);
    MakeButton(viewport, "Visible", {100, 100}, {100, 100}, &inside);
    w.Step();

    std::optional<Rect> clip = ClipRectOf(*w.Find("Canvas/Viewport/Outside"));
    ASSERT_TRUE(clip);
    // The viewport is 200 x 200 around (540, 960), so the clip runs from (440, 860) to (640, 1060)
    // and Outside, which starts at x 690, lies wholly beyond it.
    EXPECT_EQ(*clip, (Rect{440, 860, 200, 200}));
    EXPECT_FALSE(ClipRectOf(*viewport));  // a mask does not clip itself

    EXPECT_FALSE(w.Tap("Canvas/Viewport/Outside"));
    EXPECT_EQ(inside, 0);
    // The touch passed through the clipped button and clicked Behind.
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(w.Tap("Canvas/Viewport/Visible"));
    EXPECT_EQ(inside, 1);
    // Without the mask Outside takes touches again, and it wins over Behind because Viewport is
    // the later sibling.
    viewport->GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_TRUE(w.Tap("Canvas/Viewport/Outside"));
    EXPECT_EQ(inside, 2);
}

TEST_F(UiHitTest, TouchOnAChildGoesToTheNearestHandlerAbove) {
    int clicks = 0;
    Button* button = MakeButton(canvas, "Button", kMiddle, {300, 100}, &clicks);
    // The icon takes the touch at (440, 960) but has no click handler of its own, so the click
    // goes up to its parent button.
    MakeImage(&button->Object(), "Icon", {50, 50}, {60, 60});
    w.Step();
    EXPECT_TRUE(w.Tap("Canvas/Button/Icon"));
    EXPECT_EQ(clicks, 1);
    // A tap on nothing at all reports it.
    EXPECT_FALSE(w.TapPoint({5, 5}));
    EXPECT_EQ(w.LastInputError(), "TapPoint (5, 5): nothing takes touches there");
    EXPECT_FALSE(w.Tap("Canvas/Missing"));
    EXPECT_EQ(w.LastInputError(), "Tap: 'Canvas/Missing' not found");
    // An unknown path is logged as a warning as well as being kept in LastInputError.
    EXPECT_TRUE(w.Logs().ContainsAt(LogLevel::Warning, "Tap: 'Canvas/Missing' not found"));
}

}  // namespace
