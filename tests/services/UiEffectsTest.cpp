// The interface effects on widgets built by the shared builders: the press shrink, the
// pop-in of panels, the click of buttons and sliders, and the scroll views that hand
// drags on and turn pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "assets/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "scenes/common/Widgets.h"
#include "services/ScrollRectEx.h"
#include "services/ScrollRectSnapper.h"
#include "services/UIEffectButtonExpand.h"
#include "services/UIEffectEnableExpand.h"

namespace {

using namespace engine;

// A headless world whose one scene is a canvas the test fills, with an AudioManager
// that knows the click and a silent backend that writes down every sound played.
class EffectsWorld {
  public:
    // build is called from inside LoadScene, so its widgets stand in the live scene by the time
    // the constructor returns and a test can look them up by path at once.
    explicit EffectsWorld(std::function<void(GameObject& canvas)> build) {
        headless = std::make_unique<HeadlessWorld>();
        // Goes in before LoadScene, so the scene is built with the recording backend already in
        // place.
        headless->world().services.audio = &backend;
        // build is captured by value because the registered function is kept by the world, while
        // the constructor's parameter is gone after it returns.
        headless->RegisterScene("Effects", [build](GameObject& root) {
            auto* audio = root.AddChild("AudioManager")->AddComponent<AudioManager>();
            Sound click;
            click.sClip = std::make_shared<AudioClip>("uiclick", "/sounds/uiclick.ogg");
            click.sAudioMixerGroup = &audio->masterMixer->EffectsGroup();
            audio->sfxSounds = {click};
            GameObject* canvas = root.AddChild("Canvas");
            canvas->AddComponent<Canvas>();
            build(*canvas);
        });
        headless->LoadScene("Effects");
        // Whatever was recorded while the scene loaded is dropped, so Clicks() counts from zero in
        // each test.
        backend.ClearCalls();
    }
    // Ends the world while backend is still alive. Destroying the members in reverse order would
    // do the same; keep backend declared first if the members are ever moved.
    ~EffectsWorld() { headless.reset(); }

    HeadlessWorld& W() { return *headless; }
    // Counts the recorded calls that begin with "PlaySound", whatever the clip. That equals the
    // clicks because uiclick is the only effect the AudioManager is given. The total runs from the
    // start of the test, so a second click reads as 2.
    int Clicks() const {
        return static_cast<int>(
            std::count_if(backend.Calls().begin(), backend.Calls().end(),
                          [](const std::string& c) { return c.starts_with("PlaySound"); }));
    }
    // The result is dereferenced unchecked, so the path must name something that has a tap point
    // at that moment.
    Vec2 Centre(std::string_view path) { return *W().TapPointOf(path); }
    void Press(Vec2 at) { Pointer(PointerPhase::Down, at); }
    void Release(Vec2 at) { Pointer(PointerPhase::Up, at); }
    float ScaleOf(std::string_view path) { return RectOf(*W().Find(path))->localScale.x; }

  private:
    // Runs one frame for each phase. A press and its release therefore fall in different frames,
    // and the effect of a press can be read as soon as Press returns.
    void Pointer(PointerPhase phase, Vec2 at) {
        PointerInput p;
        p.phase = phase;
        p.position = at;
        W().GetInput().QueuePointer(p);
        W().Step();
    }

    NullAudioBackend backend;  // outlives the world, whose players talk to it
    std::unique_ptr<HeadlessWorld> headless;
};

TEST(UiEffectsTest, AButtonShrinksWhileHeldOnlyWhenItTakesPresses) {
    struct Case {
        const char* name;
        bool interactable;
        float held;
    } cases[] = {{"an interactable button", true, 0.95f}, {"a disabled button", false, 1}};
    // A new world for each case, so neither the scale nor the click count carries over.
    for (const Case& c : cases) {
        EffectsWorld world([&](GameObject& canvas) {
            Button* b =
                scenes::AddButton(canvas, "Button", "", "Go", Color::White(), 100, 200, 300, 120);
            b->interactable = c.interactable;
        });
        // Taken before the press and used again for the release, so the finger does not move with
        // the shrinking button.
        const Vec2 at = world.Centre("Canvas/Button");
        const Rect before = RectOf(*world.W().Find("Canvas/Button"))->WorldRect();
        world.Press(at);
        EXPECT_FLOAT_EQ(world.ScaleOf("Canvas/Button"), c.held) << c.name;
        // It shrinks about its centre, not towards a corner.
        const Rect held = RectOf(*world.W().Find("Canvas/Button"))->WorldRect();
        // At 0.95 the 300 x 120 button measures 285 x 114. Shrinking towards a corner would shift
        // the centre by 7.5 across and 3 down, far more than the tolerance.
        EXPECT_NEAR(held.Center().x, before.Center().x, 1e-3) << c.name;
        EXPECT_NEAR(held.Center().y, before.Center().y, 1e-3) << c.name;
        world.Release(at);
        EXPECT_FLOAT_EQ(world.ScaleOf("Canvas/Button"), 1) << c.name;
        // Read after the release, so it covers the whole tap: one click for the enabled button,
        // and none for the disabled one in either phase.
        EXPECT_EQ(world.Clicks(), c.interactable ? 1 : 0) << c.name << ": clicks when tapped";
    }
}

TEST(UiEffectsTest, AButtonWhosePanelClosesUnderTheFingerComesBackFullSize) {
    EffectsWorld world([](GameObject& canvas) {
        GameObject* panel = scenes::AddBox(canvas, "Panel", 0, 0, 1080, 800);
        scenes::AddButton(*panel, "Button", "", "Go", Color::White(), 100, 200, 300, 120);
    });
    const Vec2 at = world.Centre("Canvas/Panel/Button");
    world.Press(at);
    ASSERT_FLOAT_EQ(world.ScaleOf("Canvas/Panel/Button"), 0.95f);
    // The panel goes while the button is still held, so the release on the next line arrives when
    // the button is inactive. The button must not depend on that release to get its size back, or
    // it would return at 0.95.
    world.W().Find("Canvas/Panel")->SetActive(false);
    world.Release(at);
    world.W().Find("Canvas/Panel")->SetActive(true);
    EXPECT_FLOAT_EQ(world.ScaleOf("Canvas/Panel/Button"), 1);
}

// The pop-in, frame by frame at 60 frames a second: a panel shown twice pops in each
// time, on real time, so also while the game is paused.
TEST(UiEffectsTest, APanelPopsInEachTimeItIsShownEvenWhilePaused) {
    EffectsWorld world([](GameObject& canvas) {
        GameObject* modal = scenes::AddModal(canvas, "Modal", 600);
        // Hidden while the scene is built, so the first SetActive(true) in the loop is a real
        // change from hidden to shown.
        modal->SetActive(false);
    });
    GameObject* modal = world.W().Find("Canvas/Modal");
    auto* effect = world.W().Find("Canvas/Modal/Panel")->GetComponent<UIEffectEnableExpand>();
    ASSERT_NE(effect, nullptr) << "every modal's panel pops in";
    for (float timeScale : {1.0f, 0.0f}) {
        world.W().world().clock.timeScale = timeScale;
        // The second showing proves that the effect starts over from 0.85 and does not run only
        // once.
        for (int shown = 0; shown < 2; ++shown) {
            modal->SetActive(true);
            // Checked before any frame is stepped: showing the modal must start the pop-in within
            // SetActive itself, or the panel could appear at full size first.
            ASSERT_TRUE(effect->isExpanding);
            // The first sample is the scale before any frame has run; the loop adds 16 more, which
            // makes 17.
            std::vector<float> scales{world.ScaleOf("Canvas/Modal/Panel")};
            // 0.25 s at 60 frames a second, and a frame more to settle.
            for (int frame = 0; frame < 16; ++frame) {
                world.W().Step();
                scales.push_back(world.ScaleOf("Canvas/Modal/Panel"));
            }
            SCOPED_TRACE(::testing::Message() << "time scale " << timeScale << ", shown " << shown);
            EXPECT_FLOAT_EQ(scales.front(), 0.85f) << "it starts small";
            const auto peak = std::max_element(scales.begin(), scales.end());
            // The panel has to overshoot its full size visibly, by more than 2 percent but at most
            // 5, before it comes to rest at 1.
            EXPECT_GT(*peak, 1.02f);
            EXPECT_LE(*peak, 1.05f);
            // The peak belongs to both ranges, hence peak + 1 here and peak on the next line.
            // Equal neighbours count as sorted, so frames that hold the same scale pass.
            EXPECT_TRUE(std::is_sorted(scales.begin(), peak + 1)) << "grows to the peak";
            EXPECT_TRUE(std::is_sorted(peak, scales.end(), std::greater<>())) << "then settles";
            EXPECT_FLOAT_EQ(scales.back(), 1);
            EXPECT_FALSE(effect->isExpanding);
            // Hidden again so that the next round shows it afresh.
            modal->SetActive(false);
        }
    }
    // The panel grows about its middle.
    const Rect rest = RectOf(effect->Object())->WorldRect();
    modal->SetActive(false);
    // No frame is stepped after this, so the next measurement catches the panel at its small
    // starting scale.
    modal->SetActive(true);
    const Rect popping = RectOf(effect->Object())->WorldRect();
    EXPECT_LT(popping.width, rest.width);
    EXPECT_NEAR(popping.Center().x, rest.Center().x, 1e-3);
    EXPECT_NEAR(popping.Center().y, rest.Center().y, 1e-3);
}

TEST(UiEffectsTest, ASliderClicksWhenPressedAndWhenLetGo) {
    EffectsWorld world(
        [](GameObject& canvas) { scenes::AddSlider(canvas, "Slider", 100, 400, 800, 64); });
    const Vec2 at = world.Centre("Canvas/Slider");
    world.Press(at);
    // The press alone clicks once. The total of 2 after the release shows that letting go adds
    // exactly one more.
    EXPECT_EQ(world.Clicks(), 1);
    world.Release(at);
    EXPECT_EQ(world.Clicks(), 2);
    // The press landed on the slider's middle, so besides clicking it has moved the value to about
    // half.
    EXPECT_NEAR(world.W().Widget<Slider>("Canvas/Slider")->value(), 0.5f, 0.01f);
}

// A vertical list (1080 x 1200 on screen, 3000 tall) with a row of five 1080-wide
// pages near its top, as the library's banner shelf sits on its page.
constexpr float kPageW = 1080;
// Pages are numbered from 0, so the last is kPages - 1, which is 4.
constexpr int kPages = 5;

// Nests one scroll view in another: List/Viewport/Content holds Row, which has a Viewport and
// Content of its own. Paths in the tests therefore contain both names twice, and the inner Content
// is the one that moves sideways.
void BuildListWithPages(GameObject& canvas) {
    GameObject* list = scenes::AddBox(canvas, "List", 0, 100, 1080, 1200);
    scenes::AddImage(*list, "", Color::Clear());
    GameObject* listViewport = scenes::AddFill(*list, "Viewport");
    listViewport->AddComponent<RectMask2D>();
    GameObject* listContent = scenes::AddBox(*listViewport, "Content", 0, 0, 1080, 3000);
    scenes::SetUpScroll(*list->AddComponent<ScrollRect>(), *listViewport, *listContent, false);

    GameObject* row = scenes::AddBox(*listContent, "Row", 0, 100, 1080, 400);
    scenes::AddImage(*row, "", Color::Clear());
    GameObject* viewport = scenes::AddFill(*row, "Viewport");
    viewport->AddComponent<RectMask2D>();
    // Five pages of 1080 make a strip 5400 wide behind a viewport one page wide; page n is in view
    // when the strip's x is -1080 * n.
    GameObject* content = scenes::AddBox(*viewport, "Content", 0, 0, kPageW * kPages, 400);
    // A sibling of Row in the list's content, 20 below the row's lower edge at 500. The dots
    // scroll with the list but not with the pages.
    GameObject* dots = scenes::AddBox(*listContent, "Dots", 0, 520, 1080, 40);
    ScrollRectSnapper* snapper = scenes::MakePagedRow(*row, *viewport, *content, kPageW, dots);
    // The strip has no page objects in it, so the snapper is told the number of pages.
    snapper->AssignChildCount(kPages);
}

class PagedRowTest : public ::testing::Test {
  protected:
    PagedRowTest() : world(BuildListWithPages) {
        // The three pointers belong to the scene inside world and stay good as long as it is
        // loaded.
        snapper = world.W().Widget<ScrollRectSnapper>("Canvas/List/Viewport/Content/Row");
        pages = RectOf(*world.W().Find("Canvas/List/Viewport/Content/Row/Viewport/Content"));
        list = RectOf(*world.W().Find("Canvas/List/Viewport/Content"));
    }
    // The row's page as the test puts it there.
    void OnPage(int page) {
        // Target and position are set together so that they agree: page 3 means targetIndex 3 and
        // x = -3240.
        snapper->targetIndex = page;
        pages->anchoredPosition.x = -kPageW * static_cast<float>(page);
    }
    // A swipe across the row's middle by (dx, dy).
    void Swipe(float dx, float dy, int frames = 10) {
        const Vec2 from = world.Centre("Canvas/List/Viewport/Content/Row");
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later checks still run.
        ASSERT_TRUE(world.W().Drag(from, from + Vec2{dx, dy}, frames))
            << world.W().LastInputError();
    }
    // Long enough for a glide to end: the tests find the row at rest on an exact page afterwards.
    void Settle() { world.W().StepSeconds(0.3); }

    EffectsWorld world;
    ScrollRectSnapper* snapper = nullptr;
    RectTransform* pages = nullptr;
    RectTransform* list = nullptr;
};

TEST_F(PagedRowTest, ASwipeSettlesOnOnePage) {
    struct Case {
        const char* name;
        int from;
        float dx;
        int page;
    } cases[] = {
        {"a tiny swipe to the left on the first page turns to the second", 0, -30, 1},
        {"a long swipe to the left still turns one page", 1, -900, 2},
        {"a swipe to the right turns back one page", 3, 300, 2},
        {"a swipe to the right on the first page springs back", 0, 300, 0},
        {"a swipe to the left on the last page springs back", kPages - 1, -300, kPages - 1},
    };
    for (const Case& c : cases) {
        // The cases share one world, so each first puts the row on its own starting page, whatever
        // the last one left.
        OnPage(c.from);
        Swipe(c.dx, 0);
        Settle();
        // Direction decides, not the nearest page. A swipe of -30 moves the strip under 3 percent
        // of a page and still turns it, and 300 to the right from page 3 gives 2 although page 3
        // is still nearer.
        EXPECT_EQ(snapper->targetIndex, c.page) << c.name;
        EXPECT_FLOAT_EQ(pages->anchoredPosition.x, -kPageW * static_cast<float>(c.page)) << c.name;
        EXPECT_FALSE(snapper->isIESnapping) << c.name;
        // Dots are named from 1 and pages from 0, so page 2 lights Dot3.
        auto* on = world.W().Widget<Image>("Canvas/List/Viewport/Content/Dots/Dot" +
                                           std::to_string(c.page + 1));
        EXPECT_EQ(on->sprite, snapper->dotOn) << c.name << ": the page's dot is lit";
    }
}

TEST_F(PagedRowTest, ASwipeDuringTheGlideIsIgnoredAndScrollingWaitsForIt) {
    Swipe(-200, 0);
    // No Settle() comes first, so the glide started by the release is still running here.
    ASSERT_TRUE(snapper->isIESnapping);
    auto* scroll = world.W().Widget<ScrollRectEx>("Canvas/List/Viewport/Content/Row");
    EXPECT_FALSE(scroll->horizontal) << "no scrolling while the row glides";
    // Only three frames, to get the swipe in before the glide ends. Had it counted, the target
    // would be 2.
    Swipe(-200, 0, 3);
    EXPECT_EQ(snapper->targetIndex, 1) << "the second swipe came during the glide";
    Settle();
    EXPECT_FLOAT_EQ(pages->anchoredPosition.x, -kPageW);
    EXPECT_TRUE(scroll->horizontal) << "scrolling is back once the row rests";
    EXPECT_FALSE(scroll->vertical) << "as built";
}

TEST_F(PagedRowTest, AMostlyVerticalSwipeOnTheRowScrollsTheListAndADiagonalOneStays) {
    const float listY = list->anchoredPosition.y;
    Swipe(-40, 300);
    Settle();
    // The 300-unit swipe is only required to move the list by more than 100, which leaves room for
    // the part of the drag spent on deciding its direction.
    EXPECT_GT(list->anchoredPosition.y, listY + 100) << "the list scrolled up";
    EXPECT_FLOAT_EQ(pages->anchoredPosition.x, 0) << "the pages did not move";
    EXPECT_EQ(snapper->targetIndex, 0);

    list->anchoredPosition.y = listY;
    // Any speed left from the first swipe could carry the list on and spoil the exact comparison
    // with listY below.
    world.W().Widget<ScrollRect>("Canvas/List")->StopMovement();
    // Equal distances are the boundary case: the row keeps the drag, so a page turns and the list
    // stays exactly where it was.
    Swipe(-200, 200);
    Settle();
    EXPECT_FLOAT_EQ(list->anchoredPosition.y, listY) << "as far across as along: the row's";
    EXPECT_EQ(snapper->targetIndex, 1);
}

}  // namespace
