// The desktop window's papercuts: F11 asks for full screen (and never reaches the
// game), the window keeps its windowed size through full screen, and a saved size
// is only used where it fits.
#include <SDL.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine-sdl/SdlInput.h"

namespace engine {
namespace {

TEST(WindowSizeTest, ASavedSizeIsUsedOnlyWhereItFits) {
    const WindowSize fallback{540, 960};
    const WindowSize laptop{1366, 728};
    struct Case {
        std::optional<WindowSize> saved;
        std::optional<WindowSize> usable;
        WindowSize chosen;
    };
    const Case cases[] = {
        {WindowSize{600, 700}, laptop, {600, 700}},
        {WindowSize{1366, 728}, laptop, {1366, 728}},  // exactly the usable area
        {WindowSize{800, 1400}, laptop, fallback},     // from a taller screen
        {WindowSize{1400, 700}, laptop, fallback},
        {WindowSize{100, 700}, laptop, fallback},  // smaller than the window may be
        {WindowSize{600, 0}, laptop, fallback},
        {WindowSize{-600, -700}, laptop, fallback},
        {std::nullopt, laptop, fallback},
        {WindowSize{600, 700}, std::nullopt, fallback},  // the display could not tell
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseWindowSize(c.saved, fallback, c.usable), c.chosen)
            << (c.saved ? c.saved->width : 0) << "x" << (c.saved ? c.saved->height : 0);
}

TEST(WindowSizeTest, F11AsksForFullScreenAndTheGameNeverSeesIt) {
    auto window = sdltest::OpenTestWindow();
    ASSERT_TRUE(window);
    Input input;
    SdlInput sdlInput(*window, input);
    auto key = [&](Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        AppEvents out;
        sdlInput.Handle(e, out);
        return out.toggleFullScreen;
    };
    EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_F11));
    EXPECT_FALSE(key(SDL_KEYDOWN, SDLK_F11, true)) << "holding it does not flicker";
    EXPECT_FALSE(key(SDL_KEYUP, SDLK_F11));
    EXPECT_FALSE(key(SDL_KEYDOWN, SDLK_F10));
    input.BeginFrame();
    ASSERT_EQ(input.FrameKeys().size(), 1u);
    EXPECT_EQ(input.FrameKeys()[0].key, Key::F10);
}

TEST(WindowSizeTest, TheWindowedSizeSurvivesFullScreen) {
    auto window = sdltest::OpenTestWindow(600, 900);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->WindowedSize(), (WindowSize{600, 900}));
    window->ToggleFullScreen();
    if (!window->IsFullScreen()) GTEST_SKIP() << "this video driver has no full screen";
    EXPECT_EQ(window->WindowedSize(), (WindowSize{600, 900}));
    window->ToggleFullScreen();
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(window->WindowedSize(), (WindowSize{600, 900}));
}

}  // namespace
}  // namespace engine
