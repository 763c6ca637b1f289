// The renderer copies the unchanged leading part of a frame from a picture it kept.
// Anything a graphic's pixels depend on that the renderer fails to compare leaves
// stale pixels behind. Each step changes the screen one way; the frame drawn by a
// renderer that keeps pictures must equal, pixel for pixel, the frame drawn by one
// that draws everything.
#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine-sdl/FontCache.h"
#include "engine-sdl/FrameCapture.h"
#include "engine-sdl/Renderer.h"
#include "engine-sdl/SdlFontMetrics.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Draws a square wherever the test puts it.
class Square : public Component {
  public:
    // The component only stores these values; the hook set in SetUp reads them and fills the rect.
    // A change to either one therefore reaches the screen only through what the hook draws.
    Rect rect{0, 0, 50, 50};
    Color color = Color{0, 1, 1, 1};
};

// Holds one scene and two renderers that share the window's SDL renderer, the font cache and the
// picture folder. The renderers differ only in whether they retain, so any pixel difference
// between their frames comes from the copying.
class RetainedFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = sdltest::OpenTestWindow();
        ASSERT_TRUE(window);
        fonts = std::make_unique<FontCache>(nullptr);
        metrics = std::make_unique<SdlFontMetrics>(*fonts);
        keeping = std::make_unique<Renderer>(window->Renderer(), *fonts, folder.Path());
        drawingAll = std::make_unique<Renderer>(window->Renderer(), *fonts, folder.Path());
        drawingAll->SetRetainUnchanged(false);
        // Without this check a renderer that had retaining switched off would pass every pixel
        // comparison, since both would then draw everything.
        ASSERT_TRUE(keeping->RetainsUnchanged()) << "the test window draws in software";
        // Each renderer has its own hooks, so both need this one; with it on only one of them, the
        // square would show up as a difference in every frame.
        for (Renderer* r : {keeping.get(), drawingAll.get()})
            r->SetDrawHook<Square>(
                [](Square& s, DrawContext& ctx) { ctx.FillRect(s.rect, s.color); });
        capture = std::make_unique<FrameCapture>(window->Renderer());
        sdltest::WriteFramedPng(folder.Path() / "frame.png", 30, 10, {255, 0, 0, 200},
                                {0, 255, 0, 255});
        sdltest::WriteFramedPng(folder.Path() / "other.png", 30, 6, {0, 0, 255, 255},
                                {255, 255, 0, 120});
        Build();
    }
    void TearDown() override {
        // The renderers and the capture go before the fixture's other members. TearDown also runs
        // when an ASSERT in SetUp failed, and resetting a pointer that is still null does nothing.
        keeping.reset();
        drawingAll.reset();
        capture.reset();
    }

    // Takes the rect by its lower corner and turns it into a centre pivot with both anchors at the
    // parent's origin. The bar's {100, 900, 800, 60} becomes anchoredPosition (500, 930) and
    // sizeDelta (800, 60). The centred pivot makes a later rotation turn an object about its
    // middle.
    GameObject* Place(GameObject& parent, const char* name, Rect r) {
        GameObject* o = parent.AddChild(name);
        RectTransform& rt = EnsureRectTransform(*o);
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
        rt.sizeDelta = {r.width, r.height};
        return o;
    }
    // Without a file the sprite stays unset, as for the backdrop and the dial. Otherwise each call
    // builds its own Sprite, so a step can edit one picture's path or borders alone. The {30, 30}
    // matches the size of the files written in SetUp.
    Image* Picture(GameObject& parent, const char* name, Rect r, const char* file = nullptr) {
        auto* image = Place(parent, name, r)->AddComponent<Image>();
        if (file) image->sprite = Sprite{file, {0, 0, 0, 0}, {30, 30}};
        return image;
    }

    // A backdrop, a nine-sliced panel with a label, a fading badge, a filled bar and a
    // dial, a turned card, a masked list, a hook's square, a nine-sliced tag and an
    // overlay canvas.
    void Build() {
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        backdrop = Picture(*canvas, "Backdrop", {0, 0, 1080, 1920});
        backdrop->color = Color{0.2f, 0.1f, 0.3f, 1};
        panel = Picture(*canvas, "Panel", {60, 1200, 960, 500}, "frame.png");
        panel->type = ImageType::Sliced;
        // Borders of 10 match the 10-pixel edge of frame.png, so slicing separates the red frame
        // from the green middle. A later step sets one of them to 4, which cuts through the red.
        panel->sprite->border[0] = panel->sprite->border[1] = panel->sprite->border[2] =
            panel->sprite->border[3] = 10;
        GameObject* labelObject = Place(panel->Object(), "Label", {40, 40, 800, 120});
        label = labelObject->AddComponent<Text>();
        label->SetMetrics(metrics.get());
        label->text = "Hello <color=#FFD54F>there</color>";
        label->fontSize = 60;
        // The group sits on the badge's parent. Fading it changes the badge's pixels while no
        // field of the badge changes, so comparing the image alone would miss it.
        GameObject* fader = Place(*canvas, "Fader", {100, 1000, 300, 120});
        group = fader->AddComponent<CanvasGroup>();
        group->alpha = 0.8f;
        badge = Picture(*fader, "Badge", {0, 0, 300, 120}, "other.png");
        bar = Picture(*canvas, "Bar", {100, 900, 800, 60}, "frame.png");
        bar->type = ImageType::Filled;
        bar->fillMethod = FillMethod::Horizontal;
        bar->fillAmount = 0.4f;
        dial = Picture(*canvas, "Dial", {700, 600, 250, 250});
        dial->type = ImageType::Filled;
        dial->fillMethod = FillMethod::Radial360;
        dial->fillAmount = 0.3f;
        card = Picture(*canvas, "Card", {150, 550, 300, 200}, "other.png");
        card->rectTransform().localRotation = 12;
        GameObject* viewport = Place(*canvas, "Viewport", {100, 100, 600, 350});
        viewport->AddComponent<RectMask2D>();
        // The row spans -100 to 800 in a viewport 600 wide, so it is clipped on both sides.
        // Scrolling it, narrowing the viewport and switching the mask off each change which part
        // shows.
        row = Picture(*viewport, "Row", {-100, 100, 900, 150}, "frame.png");
        square = canvas->AddChild("Square")->AddComponent<Square>();
        EnsureRectTransform(square->Object());
        square->rect = {800, 300, 120, 120};
        tag = Picture(*canvas, "Tag", {700, 1800, 300, 80}, "frame.png");
        tag->type = ImageType::Sliced;
        tag->sprite->border[0] = tag->sprite->border[1] = tag->sprite->border[2] =
            tag->sprite->border[3] = 10;
        overlay = world.CreateObject("Overlay");
        // The higher sorting order draws this canvas last. Its picture spans x 850 to 1050 and y
        // 1750 to 1900, over the right part of the tag, and its middle is translucent, so the tag
        // shows through.
        overlay->AddComponent<Canvas>()->sortingOrder = 2;
        top = Picture(*overlay, "Top", {850, 1750, 200, 150}, "other.png");
    }

    // Draws the current world into the shared capture and returns a copy of its pixels. The copy
    // is needed because the next call, with either renderer, overwrites the capture.
    std::vector<uint8_t> DrawWith(Renderer& r) {
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(capture->Render([&](const Letterbox& fit) { r.Draw(world, fit); }));
        EXPECT_TRUE(capture->ReadPixels(pixels));
        return pixels;
    }
    // Pixels where the two frames differ, and the first of them.
    static std::string Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        // Returns an empty string for equal frames, so a failing expectation prints the count and
        // the place. Only the first three bytes of each four-byte pixel are compared.
        if (a.size() != b.size()) return "the frames differ in size";
        size_t count = 0, first = 0;
        // Writing the bound as i + 3 keeps an empty vector out of the loop; size() - 3 would wrap
        // around to a huge number.
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2])
                if (count++ == 0) first = i / 4;
        if (count == 0) return "";
        // The position assumes a frame 1080 pixels wide: pixel 2165 is reported as (5, 2), because
        // 2165 = 2 * 1080 + 5.
        return fmt::format("{} pixels differ, the first at ({}, {})", count, first % 1080,
                           first / 1080);
    }

    // Members are destroyed in reverse order. The world goes before the metrics its label points
    // to, the metrics before the font cache, and the window and folder last of all.
    sdltest::TempFolder folder;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<SdlFontMetrics> metrics;
    std::unique_ptr<Renderer> keeping, drawingAll;
    std::unique_ptr<FrameCapture> capture;
    World world;
    GameObject *canvas = nullptr, *overlay = nullptr;
    Image *backdrop = nullptr, *panel = nullptr, *badge = nullptr, *bar = nullptr, *dial = nullptr,
          *card = nullptr, *row = nullptr, *tag = nullptr, *top = nullptr;
    Text* label = nullptr;
    CanvasGroup* group = nullptr;
    Square* square = nullptr;
};

// Runs the steps on one world, each on top of those before it. For every step it checks the pixels
// against a full redraw and also whether anything was copied.
TEST_F(RetainedFrameTest, EveryKindOfChangeDrawsAsAFullRedrawWould) {
    struct Step {
        std::string name;
        std::function<void()> change;
        // Part of the frame is copied: what comes before the change costs more to draw
        // than the copy (a flat backdrop alone does not).
        bool keepsSome;
    };
    // The order matters: the badge must have faded before it comes back, the bar must still be
    // filled when its origin changes, and the backdrop can be destroyed only after the last step
    // that uses it.
    const Step steps[] = {
        {"nothing changes", [] {}, true},
        {"the label's text changes",
         [&] { label->text = "Goodbye <b>now</b>, <color=#80FF80>friend</color>"; }, true},
        {"the label's colour changes",
         [&] {
             label->color = Color{0.6f, 0.9f, 1, 1};
         },
         true},
        {"the label's tint changes",
         [&] {
             label->color = Color::White();
             label->tint = Color{1, 0.5f, 0.5f, 1};
         },
         true},
        {"the label's font size changes", [&] { label->fontSize = 44; }, true},
        {"the label's colour moves into its tint (the tagged word follows the tint)",
         [&] {
             // Colour times tint stays {1, 0.5, 0.5, 1}, so untagged letters look the same. The
             // tagged word has its own colour and loses the pink tint, so comparing only the
             // product would leave it stale.
             label->color = Color{1, 0.5f, 0.5f, 1};
             label->tint = Color::White();
         },
         true},
        {"the overlay's picture moves", [&] { top->rectTransform().anchoredPosition.x -= 100; },
         true},
        {"the backdrop's colour changes",
         [&] {
             // The backdrop is the first thing drawn, so no unchanged leading part is left to
             // copy.
             backdrop->color = Color{0.1f, 0.3f, 0.2f, 1};
         },
         false},
        {"the badge fades", [&] { group->alpha = 0.4f; }, true},
        {"the badge fades out", [&] { group->alpha = 0; }, true},
        {"the badge is back with another picture",
         [&] {
             group->alpha = 1;
             badge->sprite->path = "frame.png";
         },
         true},
        {"the bar fills", [&] { bar->fillAmount = 0.9f; }, true},
        {"the bar's picture changes", [&] { bar->sprite->path = "other.png"; }, true},
        {"the bar fills from the other side", [&] { bar->fillOrigin = 1; }, true},
        {"the dial sweeps", [&] { dial->fillAmount = 0.75f; }, true},
        {"the dial turns the other way", [&] { dial->fillClockwise = false; }, true},
        {"the card turns", [&] { card->rectTransform().localRotation = -20; }, true},
        {"the card turns about its corner, in the same place",
         [&] {
             // Moving the pivot to the corner and the position by half the size, from (300, 650)
             // to (150, 550), keeps the unrotated rect in place. The card is still turned by -20,
             // now about another point, so its pixels move.
             RectTransform& rt = card->rectTransform();
             rt.anchoredPosition -= rt.sizeDelta * 0.5f;
             rt.pivot = {0, 0};
         },
         true},
        {"the card grows",
         [&] {
             card->rectTransform().localScale = {1.2f, 1.2f};
         },
         true},
        {"the masked row scrolls", [&] { row->rectTransform().anchoredPosition.x += 230; }, true},
        {"the viewport narrows",
         [&] { row->Object().Parent()->GetComponent<RectTransform>()->sizeDelta.x = 300; }, true},
        {"the mask is switched off",
         [&] { row->Object().Parent()->GetComponent<RectMask2D>()->SetEnabled(false); }, true},
        {"the square moves", [&] { square->rect.x = 300; }, true},
        {"the square changes colour",
         [&] {
             square->color = Color{1, 0, 1, 0.5f};
         },
         true},
        {"the panel's borders change", [&] { panel->sprite->border[0] = 4; }, false},
        {"the tag is drawn at twice the scale in half the size (thicker borders)",
         [&] {
             // The tag still covers x 700 to 1000 and y 1800 to 1880: 150 by 40 at scale 2 is 300
             // by 80. Only the border thickness differs, so comparing the final rectangle would
             // not be enough. The size must be halved before it is subtracted, taking the position
             // from (850, 1840) to (700, 1800).
             RectTransform& rt = tag->rectTransform();
             rt.localScale = {2, 2};
             rt.sizeDelta = rt.sizeDelta * 0.5f;
             rt.anchoredPosition = rt.anchoredPosition - rt.sizeDelta;
             rt.pivot = {0, 0};
         },
         true},
        {"the panel is simple now", [&] { panel->type = ImageType::Simple; }, false},
        {"the bar's picture keeps its aspect",
         [&] {
             bar->type = ImageType::Simple;
             bar->preserveAspect = true;
         },
         true},
        {"the card goes below the bar", [&] { card->Object().SetSiblingIndex(2); }, true},
        {"the badge is hidden", [&] { badge->Object().SetActive(false); }, true},
        {"the bar is disabled", [&] { bar->SetEnabled(false); }, true},
        {"the overlay goes below the canvas",
         [&] { overlay->GetComponent<Canvas>()->sortingOrder = -1; }, false},
        // Only the overlay's small picture, now drawn first, stays as it was.
        {"the backdrop is destroyed",
         [&] {
             // The backdrop pointer must not be used after this; the one step that follows changes
             // nothing.
             world.Destroy(&backdrop->Object());
             world.Step(1.0 / 60);
         },
         false},
        {"nothing changes after that", [] {}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A frame like the last one first: the kept picture then holds all of it.
        DrawWith(*keeping);
        step.change();
        std::vector<uint8_t> kept = DrawWith(*keeping);
        // The count belongs to the draw made after the change. Taken from the warm-up draw, it
        // would say nothing about this step.
        int retained = keeping->LastFrame().retained;
        std::vector<uint8_t> redrawn = DrawWith(*drawingAll);
        EXPECT_EQ(Differences(kept, redrawn), "");
        // Equal pixels alone would also pass for a renderer that never copies. The count shows
        // that copying happens where it should, and that nothing is copied when the frame changes
        // from its start.
        if (step.keepsSome)
            EXPECT_GT(retained, 0) << "part of the frame came from the kept picture";
        else
            EXPECT_EQ(retained, 0);
    }
}

// Alternates two output sizes with one renderer. A 1080 by 1920 canvas fits a 900 by 900 output by
// its height, at a scale of 900 / 1920 = 0.46875. A picture kept for one size would therefore be
// wrong for the other.
TEST_F(RetainedFrameTest, ALetterboxedOutputKeepsItsOwnPicture) {
    // This local capture hides the fixture's Square component of the same name for the rest of the
    // test.
    FrameCapture square(window->Renderer(), 900, 900);
    auto drawSquare = [&](Renderer& r) {
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(square.Render([&](const Letterbox& fit) { r.Draw(world, fit); }));
        EXPECT_TRUE(square.ReadPixels(pixels));
        return pixels;
    };
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // New text each round means a picture kept from the round before is out of date at the
        // label. The first round has nothing kept for either size; the later two exercise the
        // reuse.
        label->text = "frame " + std::to_string(frame);
        // The full-size capture and the square one take turns.
        std::vector<uint8_t> big = DrawWith(*keeping);
        EXPECT_EQ(Differences(big, DrawWith(*drawingAll)), "");
        std::vector<uint8_t> small = drawSquare(*keeping);
        std::vector<uint8_t> smallAll = drawSquare(*drawingAll);
        // Compares whole buffers, alpha included. Differences would report a wrong position here,
        // as it divides by a width of 1080.
        EXPECT_EQ(small, smallAll);
    }
}

}  // namespace
}  // namespace engine
