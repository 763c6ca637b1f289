/*
 * Draws small UI worlds with the real renderer and checks single pixels of the result. A test
 * builds canvases and images in the fixture's world, calls Draw() to render them off screen and
 * copy the frame into the pixel buffer, then samples points with y up. Expected colours are worked
 * out from the blending, clipping and fill rules, with the plum background 0x1A1024 wherever
 * nothing should show. The renderer's own count of drawn graphics shows whether hidden ones were
 * really skipped.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine-sdl/FontCache.h"
#include "engine-sdl/FrameCapture.h"
#include "engine-sdl/Renderer.h"
#include "engine-sdl/SdlFontMetrics.h"
#include "engine/core/World.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

struct Pixel {
    int r, g, b;
};

// A world drawn by the real renderer into a 1080 x 1920 target and read back.
class RendererTest : public ::testing::Test {
  protected:
    // The window comes first because its SDL renderer is used by both the renderer and the
    // capture. The font cache gets no content folder, and the renderer looks for pictures in the
    // temporary folder that WritePng fills.
    void SetUp() override {
        window = sdltest::OpenTestWindow();
        ASSERT_TRUE(window);
        fonts = std::make_unique<FontCache>(nullptr);
        renderer = std::make_unique<Renderer>(window->Renderer(), *fonts, folder.Path());
        capture = std::make_unique<FrameCapture>(window->Renderer());
    }
    // Both work with the window's SDL renderer, so they are released while the window, the fonts
    // and the world still exist. This also runs when SetUp stopped early, where resetting an empty
    // pointer does nothing.
    void TearDown() override {
        renderer.reset();
        capture.reset();
    }

    GameObject* MakeCanvas(const char* name, int sortingOrder = 0) {
        GameObject* o = world.CreateObject(name);
        o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return o;
    }
    // An image at a canvas rect (x, y: bottom-left, y up).
    Image* MakeImage(GameObject& parent, const char* name, Rect r, Color color) {
        GameObject* o = parent.AddChild(name);
        RectTransform& rt = EnsureRectTransform(*o);
        // With both anchors and the pivot at the bottom-left, anchoredPosition is the image's
        // corner and sizeDelta its full size, whatever the size of the parent. For a nested image
        // the rect is therefore relative to the parent's corner.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        auto* image = o->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Each call replaces the pixel buffer, so At() sees the latest frame. Changes to the world
    // made after a call are not in it.
    void Draw() {
        ASSERT_TRUE(capture->Render([&](const Letterbox& fit) { renderer->Draw(world, fit); }));
        ASSERT_TRUE(capture->ReadPixels(pixels));
    }
    // The colour at a canvas point (y up).
    Pixel At(float x, float y) const {
        // Rows are stored top down with four bytes per pixel, so y = 0 is row 1919 and y = 1919 is
        // row 0. The point must lie within the 1080 x 1920 screen, since nothing checks it here.
        int px = static_cast<int>(x), py = 1919 - static_cast<int>(y);
        size_t i = (static_cast<size_t>(py) * 1080 + px) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The default tolerance absorbs rounding in blending. Samples from enlarged pictures pass a
    // larger one, because filtering mixes neighbouring colours.
    static void ExpectColor(Pixel p, int r, int g, int b, const char* what, int tolerance = 3) {
        EXPECT_NEAR(p.r, r, tolerance) << what;
        EXPECT_NEAR(p.g, g, tolerance) << what;
        EXPECT_NEAR(p.b, b, tolerance) << what;
    }
    // The name is also the sprite's name, since the file goes into the folder the renderer reads
    // from. Write it before the first Draw() that needs it.
    void WritePng(const std::string& name, int size, int border, SDL_Color edge, SDL_Color middle) {
        // Opaque, whatever alpha the colours carry.
        edge.a = middle.a = 255;
        sdltest::WriteFramedPng(folder.Path() / name, size, border, edge, middle);
    }

    sdltest::TempFolder folder;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<FrameCapture> capture;
    World world;
    std::vector<uint8_t> pixels;
};

TEST_F(RendererTest, FlatImagesTintAndGroupAlpha) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage(*canvas, "Red", {100, 100, 200, 200}, Color{1, 0, 0, 1});
    Image* white = MakeImage(*canvas, "Faded", {500, 100, 200, 200}, Color::White());
    white->tint = Color{1, 1, 0, 1};  // a widget's tint multiplies its colour
    // White times the yellow tint is (255, 255, 0). At half alpha over the background (26, 16, 36)
    // that becomes about (140, 135, 18).
    white->Object().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Draw();
    ExpectColor(At(200, 200), 255, 0, 0, "the red image");
    // Half of yellow over the plum letterbox colour (0x1A1024).
    ExpectColor(At(600, 200), (255 + 0x1A) / 2, (255 + 0x10) / 2, (0 + 0x24) / 2, "faded yellow",
                4);
    ExpectColor(At(50, 50), 0x1A, 0x10, 0x24, "nothing drawn");
    EXPECT_EQ(renderer->LastFrame().graphics, 2);
}

TEST_F(RendererTest, CanvasesDrawBySortingOrderAndMasksClip) {
    // The overlay is created first but has the higher order, so creation order alone would put it
    // underneath.
    GameObject* overlay = MakeCanvas("Overlay", 5);
    MakeImage(*overlay, "Top", {0, 0, 300, 300}, Color{0, 0, 1, 1});
    GameObject* canvas = MakeCanvas("Canvas", 0);
    MakeImage(*canvas, "Below", {0, 0, 600, 600}, Color{0, 1, 0, 1});
    // The mask's image is transparent and only supplies the 400-unit-wide rect. Its child is 1080
    // wide, so x = 800 lies inside the child but outside the mask.
    Image* clipper = MakeImage(*canvas, "Clip", {0, 1000, 400, 200}, Color::Clear());
    clipper->Object().AddComponent<RectMask2D>();
    Image* wide = MakeImage(clipper->Object(), "Wide", {0, 0, 1080, 200}, Color{1, 0, 0, 1});
    wide->rectTransform().anchoredPosition = {0, 0};
    Draw();
    ExpectColor(At(150, 150), 0, 0, 255, "the higher sorting order is on top");
    ExpectColor(At(450, 450), 0, 255, 0, "the lower canvas shows where nothing covers it");
    ExpectColor(At(200, 1100), 255, 0, 0, "inside the mask");
    ExpectColor(At(800, 1100), 0x1A, 0x10, 0x24, "outside the mask nothing is drawn");
}

TEST_F(RendererTest, FadedOutAndMaskedAwaySubtreesDrawOnlyWhatShows) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* faded = MakeImage(*canvas, "Faded", {0, 0, 500, 500}, Color{1, 0, 0, 1});
    faded->Object().AddComponent<CanvasGroup>()->alpha = 0;
    MakeImage(faded->Object(), "Child", {0, 0, 200, 200}, Color{0, 1, 0, 1});
    Image* own = MakeImage(faded->Object(), "OwnGroup", {300, 0, 200, 200}, Color{0, 0, 1, 1});
    // This child opts out of the zero alpha above it, so the renderer may not skip a whole subtree
    // just because its group is invisible.
    own->Object().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    // A mask of zero width leaves its child no visible area, although the child itself would cover
    // the sampled point (700, 700).
    Image* viewport = MakeImage(*canvas, "Viewport", {600, 600, 0, 300}, Color::Clear());
    viewport->Object().AddComponent<RectMask2D>();
    MakeImage(viewport->Object(), "Inside", {0, 0, 400, 300}, Color{1, 1, 0, 1});
    Draw();
    ExpectColor(At(100, 100), 0x1A, 0x10, 0x24, "under the faded group");
    ExpectColor(At(400, 100), 0, 0, 255, "a group that ignores its parents shows");
    ExpectColor(At(700, 700), 0x1A, 0x10, 0x24, "the empty viewport shows nothing");
    // Of the five images only OwnGroup counts; those faded out, transparent or masked away are not
    // drawn at all.
    EXPECT_EQ(renderer->LastFrame().graphics, 1);
}

TEST_F(RendererTest, SlicedImagesKeepTheirBordersAndFillsCutThePicture) {
    WritePng("frame.png", 30, 10, {255, 0, 0, 255}, {0, 255, 0, 255});
    GameObject* canvas = MakeCanvas("Canvas");
    Image* sliced = MakeImage(*canvas, "Sliced", {100, 100, 600, 200}, Color::White());
    // The 10-pixel borders keep their size while the 10 x 10 middle stretches to 580 x 180.
    sliced->sprite = Sprite{"frame.png", {10, 10, 10, 10}, {30, 30}};
    sliced->type = ImageType::Sliced;
    Image* filled = MakeImage(*canvas, "Filled", {100, 1000, 400, 400}, Color::White());
    filled->sprite = Sprite{"frame.png", {0, 0, 0, 0}, {30, 30}};
    filled->type = ImageType::Filled;
    filled->fillMethod = FillMethod::Horizontal;
    // The fill cuts the picture and does not squeeze it. x = 250 is 150 of 400 units in, or
    // picture column 11.25, which is in the green middle. Squeezed into the 200 filled units it
    // would be column 22.5, in the red edge.
    filled->fillAmount = 0.5f;
    Draw();
    ExpectColor(At(104, 200), 255, 0, 0, "the left border stays 10 units wide");
    ExpectColor(At(130, 200), 0, 255, 0, "past the border the middle stretches", 40);
    ExpectColor(At(400, 104), 255, 0, 0, "the bottom border");
    ExpectColor(At(250, 1200), 0, 255, 0, "the filled half", 40);
    ExpectColor(At(400, 1200), 0x1A, 0x10, 0x24, "the empty half");
}

TEST_F(RendererTest, RadialFillSweepsFromItsOrigin) {
    GameObject* canvas = MakeCanvas("Canvas");
    // The dial's centre is (540, 1060), so the two samples lie 200 units to its left and right.
    Image* dial = MakeImage(*canvas, "Dial", {240, 760, 600, 600}, Color{1, 1, 1, 1});
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = 0;  // bottom
    dial->fillClockwise = true;
    dial->fillAmount = 0.5f;
    Draw();
    // Clockwise from the bottom (y up): the left half first.
    ExpectColor(At(340, 1060), 255, 255, 255, "left half filled");
    ExpectColor(At(740, 1060), 0x1A, 0x10, 0x24, "right half empty");
}

TEST_F(RendererTest, ASquareOutputLetterboxesTheScreenAndNeverDrawsOnTheBars) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Larger than the screen on every side: only the screen's part may show.
    MakeImage(*canvas, "Huge", {-500, -500, 2080, 2920}, Color{1, 0, 0, 1});
    FrameCapture square(window->Renderer(), 1000, 1000);
    ASSERT_TRUE(square.Render([&](const Letterbox& fit) { renderer->Draw(world, fit); }));
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(square.ReadPixels(rgba));
    // At() assumes rows of 1080 pixels and y up. This capture has rows of 1000, and the points
    // here are given in output pixels with y down.
    auto at = [&](int x, int y) {
        size_t i = (static_cast<size_t>(y) * 1000 + x) * 4;
        return Pixel{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    // The screen is 562.5 wide, centred: bars from 0 to 218 and from 781 to 1000.
    ExpectColor(at(100, 500), 0x1A, 0x10, 0x24, "left bar");
    ExpectColor(at(900, 500), 0x1A, 0x10, 0x24, "right bar");
    ExpectColor(at(230, 10), 255, 0, 0, "inside the screen, near its top-left corner");
    ExpectColor(at(770, 990), 255, 0, 0, "inside the screen, near its bottom-right corner");
}

// Has no drawing of its own, so what appears for it comes from the hook. The tag tells the calls
// apart.
class Marker : public Component {
  public:
    std::string tag;
};

TEST_F(RendererTest, DrawHooksRunInHierarchyOrderWithGroupAlpha) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* first = canvas->AddChild("First");
    EnsureRectTransform(*first);
    first->AddComponent<Marker>()->tag = "first";
    first->AddComponent<CanvasGroup>()->alpha = 0.25f;
    GameObject* second = canvas->AddChild("Second");
    EnsureRectTransform(*second);
    second->AddComponent<Marker>()->tag = "second";
    GameObject* hidden = canvas->AddChild("Hidden");
    hidden->AddComponent<Marker>()->tag = "hidden";
    hidden->SetActive(false);

    std::vector<std::string> calls;
    // The hook is registered by component type and runs once per frame for each active Marker; the
    // inactive object is passed over. Cutting the number to four characters turns "0.250000" into
    // "0.25".
    renderer->SetDrawHook<Marker>([&](Marker& m, DrawContext& ctx) {
        calls.push_back(m.tag + "@" + std::to_string(ctx.groupAlpha).substr(0, 4));
        ctx.FillRect({0, 0, 100, 100}, Color{0, 0, 1, 1});
    });
    Draw();
    EXPECT_EQ(calls, (std::vector<std::string>{"first@0.25", "second@1.00"}));
    // Both hooks fill the same spot. The second runs last at full group alpha, so pure blue
    // remains whatever the first one left there.
    ExpectColor(At(50, 50), 0, 0, 255, "the hook drew in canvas units");
    renderer->RemoveDrawHook<Marker>();
    calls.clear();
    // A second frame of the same world shows that removal takes effect, as both markers are still
    // there.
    Draw();
    EXPECT_TRUE(calls.empty());
}

TEST_F(RendererTest, LabelsPutInkInsideTheirRect) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* o = canvas->AddChild("Label");
    RectTransform& rt = EnsureRectTransform(*o);
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {100, 900};
    rt.sizeDelta = {800, 100};
    auto* text = o->AddComponent<Text>();
    // The metrics use the same font cache as the renderer, so the text is measured with the fonts
    // it is drawn in. They must be set before Draw() lays the label out.
    SdlFontMetrics metrics(*fonts);
    text->SetMetrics(&metrics);
    text->text = "Привет <b>мир</b>";
    text->fontSize = 60;
    text->alignment = TextAnchor::MiddleLeft;
    Draw();
    // Scans every second pixel each way in a band reaching 100 units above and below the label.
    // The threshold of 200 leaves out the dark background and the dim edges of letters, so only
    // clearly light pixels count as ink.
    int inkInside = 0, inkOutside = 0;
    for (int y = 800; y < 1100; y += 2)
        for (int x = 0; x < 1080; x += 2) {
            Pixel p = At(static_cast<float>(x), static_cast<float>(y));
            bool ink = p.r > 200 && p.g > 200 && p.b > 200;
            bool inside = x >= 100 && x < 900 && y >= 900 && y < 1000;
            if (ink) ++(inside ? inkInside : inkOutside);
        }
    EXPECT_GT(inkInside, 200) << "the words were drawn";
    EXPECT_EQ(inkOutside, 0);
    // The bold tag splits the text, so the plain word and the bold word each need a run of their
    // own.
    EXPECT_GE(renderer->TextRuns().Size(), 2u) << "one run per style";
}

}  // namespace
}  // namespace engine
