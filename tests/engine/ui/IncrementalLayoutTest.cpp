// The frame's layout remembers which objects of a canvas take part in layout and
// finds them again only when the canvas's structure changed. A change that fails to
// mark the structure leaves a stale list: rects the frame left differ from what a
// layout from scratch gives. Each step of the script changes the tree one way, runs
// the frame, and compares every rect with a full relayout of the same tree.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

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

// What layout decides for one object, plus the world rect that results. Equality is exact, with no
// tolerance: the remembered layout and the full one must arrive at the same floats.
struct Placement {
    Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
    Rect world;
    bool operator==(const Placement&) const = default;
};

// Text for failure messages. The world rect is not printed, so two descriptions that read alike
// mean the difference lies there.
std::string Describe(const std::string& path, const Placement& p) {
    return fmt::format("{}: anchors ({}, {})-({}, {}) at ({}, {}) size delta ({}, {})", path,
                       p.anchorMin.x, p.anchorMin.y, p.anchorMax.x, p.anchorMax.y,
                       p.anchoredPosition.x, p.anchoredPosition.y, p.sizeDelta.x, p.sizeDelta.y);
}

// Walks the tree depth first. An object without a RectTransform gets no entry, but its children
// are still visited. The path is the key, so siblings need distinct names or one would overwrite
// the other.
void Collect(const GameObject& o, std::map<std::string, Placement>& out) {
    if (const RectTransform* r = RectOf(o))
        out[o.Path()] = {r->anchorMin, r->anchorMax, r->anchoredPosition, r->sizeDelta,
                         r->WorldRect()};
    for (const auto& child : o.Children()) Collect(*child, out);
}

class IncrementalLayoutTest : public ::testing::Test {
  protected:
    // Font metrics come first because label sizes depend on them. The Step after Build leaves a
    // finished layout behind, so the first change in a test already meets a remembered one.
    IncrementalLayoutTest() {
        w.Ui().SetFontMetrics(std::make_shared<MonospaceFontMetrics>(10, 20, 16));
        Build();
        w.Step();
    }

    GameObject* Box(GameObject* parent, const std::string& name, Vec2 size) {
        GameObject* o = parent->AddChild(name);
        EnsureRectTransform(*o).sizeDelta = size;
        return o;
    }
    Text* Label(GameObject* parent, const std::string& name, const std::string& text) {
        Text* t = Box(parent, name, {200, 20})->AddComponent<Text>();
        t->text = text;
        return t;
    }
    VerticalLayoutGroup* Column(GameObject* o) {
        auto* g = o->AddComponent<VerticalLayoutGroup>();
        g->childControlWidth = g->childControlHeight = true;
        g->childForceExpandHeight = false;
        g->spacing = 4;
        g->padding = {6, 6, 8, 8};
        return g;
    }

    // A chat-like list that sizes itself to its lines, a row of buttons sharing the
    // width, and a grid of cards inside a plain holder.
    void Build() {
        GameObject* panel = MakeRect(canvas, "Panel", {540, 960}, {800, 1600});
        list = Box(panel, "List", {400, 0});
        Column(list);
        auto* fitter = list->AddComponent<ContentSizeFitter>();
        fitter->verticalFit = FitMode::PreferredSize;
        for (int i = 0; i < 4; ++i)
            lines[i] =
                Label(list, "Line" + std::to_string(i), "message number " + std::to_string(i));

        row = Box(panel, "Row", {600, 90});
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        h->childControlWidth = h->childControlHeight = true;
        h->spacing = 10;
        for (int i = 0; i < 3; ++i) {
            GameObject* b = Box(row, "Button" + std::to_string(i), {0, 0});
            b->AddComponent<LayoutElement>()->flexibleWidth = static_cast<float>(i + 1);
            Label(b, "Label", "button");
        }

        // The holder has no layout component, so the grid is found only by a search that goes down
        // through plain objects.
        GameObject* holder = Box(panel, "Holder", {700, 500});
        grid = Box(holder, "Grid", {700, 500});
        auto* g = grid->AddComponent<GridLayoutGroup>();
        // Four cells and their gaps take 4 * 150 + 3 * 10 = 630 of the 700 units and a fifth would
        // need 790, so the last card does not fit beside the others. With the later 200-wide cells
        // three take 620 and four would need 830.
        g->cellSize = {150, 100};
        g->spacing = {10, 10};
        for (int i = 0; i < 5; ++i) Box(grid, "Card" + std::to_string(i), {10, 10});
    }

    std::map<std::string, Placement> Rects() {
        std::map<std::string, Placement> out;
        Collect(*canvas, out);
        Collect(*overlay, out);
        return out;
    }

    // Runs a frame (the runtime's remembered layout), then a layout from scratch, and
    // expects the second to move nothing.
    void ExpectFrameMatchesFullLayout(const std::string& step) {
        // The order matters: the full pass writes to the same objects, so the frame's rects have
        // to be copied before it runs, or both maps would hold its results.
        w.Step();
        auto incremental = Rects();
        LayoutPass::Run(w.world());
        auto full = Rects();
        for (const auto& [path, placement] : full) {
            auto it = incremental.find(path);
            ASSERT_NE(it, incremental.end()) << step << ": " << path;
            EXPECT_EQ(it->second, placement)
                << step << ": the frame left " << Describe(path, it->second)
                << "\n a full layout gives " << Describe(path, placement);
        }
    }

    // Declared first because the canvases are made in its world. The raw pointers below stay
    // usable when an object is moved to another parent, but not after it is destroyed.
    HeadlessWorld w;
    GameObject* canvas = MakeCanvas(w.world());
    GameObject* overlay = MakeCanvas(w.world(), "Overlay", 1);
    GameObject* list = nullptr;
    GameObject* row = nullptr;
    GameObject* grid = nullptr;
    Text* lines[4] = {};
};

// The steps form one script: each starts from the tree the one before left, so they cannot be
// reordered freely. The list is destroyed last because earlier steps still reach it and its lines
// through the fixture's pointers.
TEST_F(IncrementalLayoutTest, EveryKindOfChangeLaysOutAsAFullPassWould) {
    struct Step {
        std::string name;
        std::function<void()> change;
    };
    // Used by the instantiate step below: builds a list whose height comes from its own fitter, so
    // the copy arrives with group, fitter and labels all at once.
    Template twoLines = [this](GameObject& root) {
        EnsureRectTransform(root).sizeDelta = {300, 0};
        Column(&root);
        root.AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        Label(&root, "A", "first");
        Label(&root, "B", "second line that is long enough to wrap twice over");
    };
    const Step steps[] = {
        {"nothing changes", [] {}},
        {"a line's text grows",
         [&] { lines[1]->text = "a much longer message that wraps over several lines"; }},
        {"a line is added", [&] { Label(list, "Line4", "a new message"); }},
        {"a line is hidden", [&] { lines[0]->Object().SetActive(false); }},
        {"the hidden line is shown again", [&] { lines[0]->Object().SetActive(true); }},
        {"a line moves to the row", [&] { lines[2]->Object().SetParent(row); }},
        {"it moves back to the top of the list",
         [&] {
             lines[2]->Object().SetParent(list);
             lines[2]->Object().SetSiblingIndex(0);
         }},
        {"a button ignores the layout",
         [&] { row->Child(1)->GetComponent<LayoutElement>()->ignoreLayout = true; }},
        {"a button's share of the width changes",
         [&] {
             row->Child(1)->GetComponent<LayoutElement>()->ignoreLayout = false;
             row->Child(2)->GetComponent<LayoutElement>()->flexibleWidth = 7;
         }},
        {"the list's spacing and padding change",
         [&] {
             auto* g = list->GetComponent<VerticalLayoutGroup>();
             g->spacing = 20;
             g->padding.top = 40;
         }},
        {"the list's fitter is switched off",
         [&] { list->GetComponent<ContentSizeFitter>()->SetEnabled(false); }},
        {"and on again", [&] { list->GetComponent<ContentSizeFitter>()->SetEnabled(true); }},
        {"the row gets a fitter",
         [&] { row->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::MinSize; }},
        {"the row's group is destroyed",
         [&] { w.world().Destroy(row->GetComponent<HorizontalLayoutGroup>()); }},
        {"the row's fitter is destroyed with it",
         [&] { w.world().Destroy(row->GetComponent<ContentSizeFitter>()); }},
        {"a card is destroyed", [&] { w.world().Destroy(grid->Child(0)); }},
        {"the grid's cells grow",
         [&] {
             grid->GetComponent<GridLayoutGroup>()->cellSize = {200, 120};
         }},
        {"the grid's holder is hidden",
         [&] {
             grid->Parent()->SetActive(false);
             // Added under a hidden parent, where it has no place in the layout yet; the next step
             // checks that showing the holder brings it in.
             Box(grid, "Card5", {10, 10});
         }},
        {"and shown with the new card", [&] { grid->Parent()->SetActive(true); }},
        {"a group appears below a plain object",
         [&] {
             // Card0 is gone by now, so this is Card2. The new group sits below a card that has no
             // layout component itself.
             GameObject* inner = Box(grid->Child(1), "Inner", {100, 80});
             Column(inner);
             Label(inner, "Caption", "card caption");
         }},
        {"a fitted list is instantiated into the panel",
         [&] { w.world().Instantiate(twoLines, list->Parent(), "Copy"); }},
        {"the panel is resized",
         [&] {
             EnsureRectTransform(*list->Parent()).sizeDelta = {500, 1200};
         }},
        {"the list moves to the overlay canvas", [&] { list->SetParent(overlay); }},
        {"there it is hidden while a line changes",
         [&] {
             list->SetActive(false);
             lines[3]->text = "changed while hidden";
         }},
        {"the list is destroyed", [&] { w.world().Destroy(list); }},
    };
    for (const Step& step : steps) {
        step.change();
        ExpectFrameMatchesFullLayout(step.name);
    }
}

// Compares the canvas's version around each change and asks only that it differs, since one change
// may alter it more than once. The cases run in order on one tree: Line2 is second in the list
// once Line1 has left, so moving it to index 0 is a real reorder.
TEST_F(IncrementalLayoutTest, EveryStructuralChangeGivesTheCanvasANewVersion) {
    struct Case {
        std::string name;
        std::function<void()> change;
    } cases[] = {
        {"a child is made", [&] { list->AddChild("Empty"); }},
        {"a component is added", [&] { row->AddComponent<LayoutElement>(); }},
        {"a component goes",
         [&] {
             w.world().Destroy(row->GetComponent<LayoutElement>());
             w.Step();
         }},
        {"an object is hidden", [&] { lines[0]->Object().SetActive(false); }},
        {"and shown", [&] { lines[0]->Object().SetActive(true); }},
        {"an object is moved in", [&] { grid->Child(0)->SetParent(row); }},
        {"an object is moved out (old parent's canvas)",
         [&] { lines[1]->Object().SetParent(overlay); }},
        {"siblings are reordered", [&] { lines[2]->Object().SetSiblingIndex(0); }},
        {"an object goes",
         [&] {
             w.world().Destroy(grid->Child(1));
             w.Step();
         }},
    };
    for (const auto& c : cases) {
        uint64_t before = canvas->StructureVersion();
        c.change();
        EXPECT_NE(canvas->StructureVersion(), before) << c.name;
    }
    uint64_t before = canvas->StructureVersion();
    lines[3]->text = "text";
    EnsureRectTransform(*row).sizeDelta = {10, 10};
    // Toggling a fitter counts as a value, so the layout cannot learn of it from the version and
    // has to look at the enabled state when it runs.
    list->GetComponent<ContentSizeFitter>()->SetEnabled(false);
    // The frame's own writes to rects must not alter the version either, or each layout would
    // force a new search in the next frame.
    w.Step();
    EXPECT_EQ(canvas->StructureVersion(), before) << "values are not structure";
}

TEST_F(IncrementalLayoutTest, AFrameWithoutStructuralChangesReusesWhatItFound) {
    const LayoutPass& layout = w.Ui().Layout();
    // The constructor's Step has already built a plan, so only searches made from here on show as
    // a difference.
    int64_t before = layout.PlanCount();
    lines[1]->text = "changed text";
    EnsureRectTransform(*row).sizeDelta = {650, 90};
    w.Step(3);
    EXPECT_EQ(layout.PlanCount(), before) << "values changed, the structure did not";

    // Makes an object and gives it components, several structural changes, yet the count rises by
    // one: the search happens once for the frame, not once per change.
    Label(list, "Line4", "one more");
    w.Step();
    EXPECT_EQ(layout.PlanCount(), before + 1);
    ExpectFrameMatchesFullLayout("after the rebuild");
}

}  // namespace
