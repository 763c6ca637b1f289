/*
 * Checks where layout groups put their children and how big a fitter makes its object, with
 * expected rectangles worked out by hand in canvas units whose y axis points up. A test builds a
 * small object tree under the fixture's canvas, sets the group's fields, then steps the headless
 * world so that layout runs and the rectangles can be read back. Objects or fields changed after
 * that need another pass, so the later tests step again or run the pass directly. Labels are
 * measured with monospace metrics, which lets text sizes be counted by character.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTestKit.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/MonospaceFontMetrics.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;
using namespace uitest;

class LayoutGroupTest : public ::testing::Test {
  protected:
    LayoutGroupTest() { w.Ui().SetFontMetrics(std::make_shared<MonospaceFontMetrics>(1, 1, 0.8f)); }
    // A panel whose bottom-left corner is at the canvas origin.
    GameObject* Panel(Vec2 size) {
        GameObject* p = MakeRect(canvas, "Panel", size * 0.5f, size);
        return p;
    }
    RectTransform* Child(GameObject* parent, const std::string& name, Vec2 size) {
        RectTransform& r = EnsureRectTransform(*parent->AddChild(name));
        r.sizeDelta = size;
        return &r;
    }
    // Must stay above canvas: members are initialised in declaration order and canvas is built
    // from this world.
    HeadlessWorld w;
    GameObject* canvas = MakeCanvas(w.world());
};

TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenFromTheTopWithPaddingAndSpacing) {
    GameObject* panel = Panel({300, 1000});
    auto* group = panel->AddComponent<VerticalLayoutGroup>();
    // Leaves 300 - 10 - 20 = 270 of inner width.
    group->padding = {10, 20, 30, 40};  // left, right, top, bottom
    group->spacing = 5;
    group->childForceExpandHeight = false;
    group->childForceExpandWidth = false;
    group->childAlignment = TextAnchor::UpperCenter;
    RectTransform* a = Child(panel, "A", {100, 50});
    RectTransform* b = Child(panel, "B", {200, 80});
    // Neither this child nor the inactive one below may take up height or a spacing gap. C
    // therefore starts 30 + 50 + 5 + 80 + 5 = 170 below the top, as if they were absent.
    RectTransform* skipped = Child(panel, "Skipped", {10, 10});
    skipped->Object().AddComponent<LayoutElement>()->ignoreLayout = true;
    RectTransform* hidden = Child(panel, "Hidden", {10, 10});
    hidden->Object().SetActive(false);
    RectTransform* c = Child(panel, "C", {50, 20});
    w.Step();

    // Inner width 270 from x 10; the children are centred in it.
    EXPECT_EQ(a->WorldRect(), (Rect{95, 1000 - 30 - 50, 100, 50}));
    // B starts 30 + 50 + 5 = 85 below the top, and its left edge is 10 + (270 - 200) / 2 = 45.
    EXPECT_EQ(b->WorldRect(), (Rect{45, 1000 - 85 - 80, 200, 80}));
    EXPECT_EQ(c->WorldRect(), (Rect{120, 1000 - 170 - 20, 50, 20}));
    EXPECT_FLOAT_EQ(group->PreferredSize(1), 30 + 50 + 5 + 80 + 5 + 20 + 40);
    // Across the stacking axis the widest child counts, not the sum: 200 plus 10 + 20 of padding.
    EXPECT_FLOAT_EQ(group->PreferredSize(0), 200 + 30);
}

TEST_F(LayoutGroupTest, HorizontalGroupSharesSpareWidthByFlexibleSize) {
    GameObject* panel = Panel({1000, 100});
    auto* group = panel->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandWidth = false;
    group->spacing = 10;
    // The zero size is deliberate: the group controls both axes, so widths come from the layout
    // elements and the height from the panel.
    RectTransform* fixed = Child(panel, "Fixed", {0, 0});
    auto* e = fixed->Object().AddComponent<LayoutElement>();
    e->preferredWidth = 200;
    RectTransform* one = Child(panel, "One", {0, 0});
    one->Object().AddComponent<LayoutElement>()->flexibleWidth = 1;
    RectTransform* three = Child(panel, "Three", {0, 0});
    three->Object().AddComponent<LayoutElement>()->flexibleWidth = 3;
    w.Step();

    // 1000 - 200 - 2 x 10 = 780 spare, shared 1 : 3.
    EXPECT_EQ(fixed->WorldRect(), (Rect{0, 0, 200, 100}));
    // One flexible share is 780 / 4 = 195. This child starts after 200 + 10, and the next one at
    // 210 + 195 + 10 = 415 with 3 x 195 = 585.
    EXPECT_EQ(one->WorldRect(), (Rect{210, 0, 195, 100}));
    EXPECT_EQ(three->WorldRect(), (Rect{415, 0, 585, 100}));
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheStartCorner) {
    GameObject* panel = Panel({1000, 1000});
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->padding = {5, 0, 7, 0};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child(panel, "Cell" + std::to_string(i), {1, 1}));
    w.Step();
    // Columns repeat every 100 + 10 and rows every 50 + 20. The last 50 is taken off because a
    // rect is given by its bottom edge while rows count down from the top.
    auto at = [](float col, float row) {
        return Rect{5 + col * 110, 1000 - 7 - row * 70 - 50, 100, 50};
    };
    EXPECT_EQ(cells[0]->WorldRect(), at(0, 0));
    EXPECT_EQ(cells[2]->WorldRect(), at(2, 0));
    EXPECT_EQ(cells[3]->WorldRect(), at(0, 1));
    EXPECT_EQ(cells[4]->WorldRect(), at(1, 1));
    // Five cells in three columns need two rows, and the gap after the last row is not counted: 7
    // + 50 + 20 + 50 = 127.
    EXPECT_FLOAT_EQ(grid->PreferredSize(1), 7 + 2 * 70 - 20);

    // Only the filling order flips; the block of cells stays where it was. Cell 0 moves to column
    // 2, and cell 3 still opens the second row, now from the right.
    grid->startCorner = GridCorner::UpperRight;
    w.Step();
    EXPECT_EQ(cells[0]->WorldRect(), at(2, 0));
    EXPECT_EQ(cells[3]->WorldRect(), at(2, 1));
}

TEST_F(LayoutGroupTest, ContentSizeFitterGrowsAListWithItsChildrenAndTexts) {
    // A list anchored to the top of the canvas; each row is a label of any length.
    GameObject* list = canvas->AddChild("List");
    RectTransform& r = EnsureRectTransform(*list);
    r.Place({0, 1}, {0, 0}, {200, 0});
    // With the pivot on the top edge, the height set by the fitter extends the list downwards from
    // the canvas top.
    r.pivot = {0, 1};
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    // At 10 per character the second label needs 240 and has 200, so it takes two lines and is 20
    // tall.
    for (const char* line : {"short", "a line that wraps in two"}) {
        auto* t = list->AddChild(line)->AddComponent<Text>();
        t->text = line;
        t->fontSize = 10;
    }
    w.Step();
    EXPECT_FLOAT_EQ(r.Size().y, 10 + 20);
    Rect second = RectOf(*list->Child(1))->WorldRect();
    EXPECT_EQ(second, (Rect{0, 1920 - 30, 200, 20}));
    // A fitter on a label sizes it to its text.
    auto* label = canvas->AddChild("Label")->AddComponent<Text>();
    // Six letters but twelve bytes in UTF-8: the expected width of 60 holds only if characters are
    // counted, not bytes.
    label->text = "Привет";
    label->fontSize = 10;
    auto* fit = label->Object().AddComponent<ContentSizeFitter>();
    fit->horizontalFit = FitMode::PreferredSize;
    fit->verticalFit = FitMode::PreferredSize;
    // The label was added after the last step, so it needs a layout pass of its own before its
    // size is read.
    LayoutPass::Run(*canvas);
    EXPECT_EQ(label->rectTransform().Size(), Vec2(60, 10));
}

}  // namespace
