// Drags: who gets them, and how a drag that starts on a button scrolls its list.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestKit.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace {

using namespace engine;
using namespace uitest;

// A horizontal pager inside a vertical list: it keeps horizontal drags and passes
// vertical ones on to the list above it.
class HorizontalPager : public Behaviour,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
  public:
    float moved = 0;
    int ownDrags = 0;

    // Always passed on, because the direction of the drag is not known yet and the list may turn
    // out to be the one that gets it.
    void OnInitializePotentialDrag(PointerEventData& e) override {
        ExecuteEvents::ExecuteOnParent<IInitializePotentialDragHandler>(
            *this, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    }
    // Decides once, at the start, who owns the whole drag, by comparing the distances moved from
    // the press point. The comparison is strict, so an exact diagonal stays with the pager.
    void OnBeginDrag(PointerEventData& e) override {
        Vec2 d = e.position - e.pressPosition;
        passing = std::abs(d.y) > std::abs(d.x);
        if (passing)
            ExecuteEvents::ExecuteOnParent<IBeginDragHandler>(
                *this, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        else
            ++ownDrags;
    }
    // Follows the choice made in OnBeginDrag and does not look at the direction again, so a drag
    // that bends half way keeps its owner.
    void OnDrag(PointerEventData& e) override {
        if (passing)
            ExecuteEvents::ExecuteOnParent<IDragHandler>(*this,
                                                         [&](IDragHandler& h) { h.OnDrag(e); });
        else
            moved += e.delta.x;
    }
    void OnEndDrag(PointerEventData& e) override {
        if (passing)
            ExecuteEvents::ExecuteOnParent<IEndDragHandler>(
                *this, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        // Cleared only after the end has been forwarded; the test above it still needs the value
        // from OnBeginDrag.
        passing = false;
    }

  private:
    bool passing = false;
};

class UiDragTest : public ::testing::Test {
  protected:
    UiDragTest() {
        canvas = MakeCanvas(w.world());
        // A 400 x 600 vertical list at the middle of the screen, 2000 tall content.
        Image* view = MakeImage(canvas, "List", {540, 960}, {400, 600});
        view->Object().AddComponent<RectMask2D>();
        scroll = view->Object().AddComponent<ScrollRect>();
        // Keeps the content's x at 0 however the finger wanders, which the first test checks.
        scroll->horizontal = false;
        GameObject* contentObject = view->Object().AddChild("Content");
        content = &EnsureRectTransform(*contentObject);
        // Both anchors and the pivot sit on the top edge, so the content hangs from the top of the
        // list. A sizeDelta of {0, 2000} means the list's own width of 400 and a height of 2000,
        // and anchoredPosition (0, 0) is the unscrolled state.
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 2000};
        scroll->content = content;
        item = MakeButton(contentObject, "Item", {0, 0}, {300, 100}, &clicks);
        // Replaces the position given to MakeButton with one measured from the content's top edge.
        // The list covers y 660 to 1260, so 100 below the top is 1160.
        EnsureRectTransform(item->Object())
            .Place({0.5f, 1}, {0, -100}, {300, 100});  // centre (540, 1160)
        w.Step();
    }
    HeadlessWorld w;
    GameObject* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* item = nullptr;
    int clicks = 0;
};

TEST_F(UiDragTest, DragThatStartsOnAButtonScrollsTheListAndDoesNotClick) {
    // A plain tap first shows that the button does click, so the count staying at 1 after the drag
    // means the drag suppressed the click.
    ASSERT_TRUE(w.Tap("Canvas/List/Content/Item"));
    EXPECT_EQ(clicks, 1);

    // Moves 300 up in 10 steps of 30. The content can scroll 2000 - 600 = 1400, so the end of the
    // range does not interfere.
    ASSERT_TRUE(w.Drag("Canvas/List/Content/Item", {540, 1460}, 10));
    EXPECT_EQ(clicks, 1);
    // It follows the finger from where the drag began (one 30-unit step after the
    // press), then keeps going for a frame after the release.
    EXPECT_GT(content->anchoredPosition.y, 270);
    EXPECT_LT(content->anchoredPosition.y, 330);
    EXPECT_EQ(content->anchoredPosition.x, 0);
    EXPECT_EQ(item->CurrentSelectionState(), SelectionState::Normal);  // the press was cancelled
}

TEST_F(UiDragTest, SmallMovementUnderTheThresholdIsStillATap) {
    // Moves 5 on each axis, about 7 units in all, which is too little to begin a drag: the click
    // survives and the content does not move at all.
    ASSERT_TRUE(w.Drag("Canvas/List/Content/Item", {545, 1165}, 3));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(content->anchoredPosition, Vec2(0, 0));
}

TEST_F(UiDragTest, PagerPassesVerticalDragsToTheListAndKeepsHorizontalOnes) {
    GameObject* pagerObject = MakeRect(&content->Object(), "Pager", {0, 0}, {400, 300});
    EnsureRectTransform(*pagerObject).Place({0.5f, 1}, {0, -500}, {400, 300});  // centre (540, 760)
    pagerObject->AddComponent<Image>();
    auto* pager = pagerObject->AddComponent<HorizontalPager>();
    int pageClicks = 0;
    // The button fills the middle of the pager, so both drags below start on a button whose parent
    // is the pager, and the pager in turn sits inside the list.
    MakeButton(pagerObject, "Page", {200, 150}, {200, 200}, &pageClicks);
    w.Step();

    // Ten steps of -20 in x. The sum of -200 shows that the step which began the drag is counted
    // too.
    ASSERT_TRUE(w.Drag("Canvas/List/Content/Pager/Page", {340, 760}, 10));  // left
    EXPECT_EQ(pager->ownDrags, 1);
    EXPECT_NEAR(pager->moved, -200, 1e-3);
    EXPECT_EQ(content->anchoredPosition.y, 0);

    // The pager only records movement and stays where it is, so this drag starts from (540, 760)
    // again. It goes up 200 in steps of 20.
    ASSERT_TRUE(w.Drag("Canvas/List/Content/Pager/Page", {540, 960}, 10));  // up
    // Still 1, and moved is unchanged: the vertical drag went to the list in full.
    EXPECT_EQ(pager->ownDrags, 1);
    EXPECT_NEAR(pager->moved, -200, 1e-3);
    // The bound allows for losing the first step of 20, on which the drag begins: 200 - 20 = 180.
    EXPECT_GT(content->anchoredPosition.y, 180);
    EXPECT_EQ(pageClicks, 0);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
