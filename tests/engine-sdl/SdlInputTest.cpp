/*
 * Feeds hand-made SDL events to SdlInput and checks what reaches the engine. Pointer, wheel, key
 * and text events collect in the shared Input until BeginFrame makes them that frame's input, so
 * the tests feed first, begin a frame and then look. Pause, resume and quit come back directly in
 * AppEvents. The window is 540 by 960 and the canvas 1080 by 1920 with y up, so window positions
 * double and flip.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "SdlTestSupport.h"
#include "engine-sdl/SdlInput.h"

namespace engine {
namespace {

class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = sdltest::OpenTestWindow(540, 960);
        ASSERT_TRUE(window);
        sdlInput = std::make_unique<SdlInput>(*window, input);
    }
    // Starts from an empty AppEvents each time, so a flag in the result can come only from this
    // event.
    AppEvents Feed(const SDL_Event& e) {
        AppEvents out;
        sdlInput->Handle(e, out);
        return out;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        // SDL_Event is a union, and a motion event is read through its own member, so the position
        // is set there as well.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    // SdlInput is built on the input and the window, so it is declared after them and destroyed
    // before them.
    Input input;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlInput> sdlInput;
};

TEST_F(SdlInputTest, MouseBecomesPointerInputInReferenceUnits) {
    Feed(Mouse(SDL_MOUSEMOTION, 10, 10));  // not pressed: no pointer event
    // (270, 480) doubles to (540, 960), and y flips to 1920 - 960 = 960, the middle of the canvas.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
    Feed(Mouse(SDL_MOUSEMOTION, 0, 0));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 540, 960));
    std::vector<PointerInput> pointers = input.BeginFrame();
    ASSERT_EQ(pointers.size(), 3u);
    EXPECT_EQ(pointers[0].phase, PointerPhase::Down);
    EXPECT_EQ(pointers[0].position, Vec2(540, 960));
    EXPECT_EQ(pointers[1].phase, PointerPhase::Move);
    EXPECT_EQ(pointers[1].position, Vec2(0, 1920))
        << "the window's top-left is the canvas's top-left, y up";
    EXPECT_EQ(pointers[2].phase, PointerPhase::Up);
    EXPECT_EQ(pointers[2].position, Vec2(1080, 0));
}

// Finger 77 takes pointer 0 and finger 91 takes pointer 1. Lifting 77 frees 0, which finger 12
// then gets. Six events go in and five come out, because the mouse copy is dropped.
TEST_F(SdlInputTest, FingersGetTheirOwnPointersAndTheirMouseCopiesAreIgnored) {
    Feed(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    Feed(Finger(SDL_FINGERDOWN, 91, 0.25f, 0.75f));
    Feed(Finger(SDL_FINGERMOTION, 91, 0.25f, 0.5f));
    Feed(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERDOWN, 12, 0, 0));  // reuses the first free slot
    std::vector<PointerInput> p = input.BeginFrame();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].pointerId, 0);
    EXPECT_EQ(p[1].pointerId, 1);
    // x is 0.25 * 1080 = 270; y is flipped, (1 - 0.75) * 1920 = 480.
    EXPECT_EQ(p[1].position, Vec2(270, 480));
    EXPECT_EQ(p[2].pointerId, 1);
    EXPECT_EQ(p[2].phase, PointerPhase::Move);
    EXPECT_EQ(p[3].pointerId, 0);
    EXPECT_EQ(p[3].phase, PointerPhase::Up);
    EXPECT_EQ(p[4].pointerId, 0);
    EXPECT_EQ(p[4].position, Vec2(0, 1920));
}

TEST_F(SdlInputTest, TheWheelScrollsWhereTheMouseIs) {
    struct Case {
        Uint32 direction;
        float steps;
        Uint32 which;
        bool reported;
        Vec2 scroll;
    };
    const Case cases[] = {
        {SDL_MOUSEWHEEL_NORMAL, 2, 0, true, {0, 2}},
        {SDL_MOUSEWHEEL_FLIPPED, 2, 0, true, {0, -2}},  // "natural" scrolling turned back
        {SDL_MOUSEWHEEL_NORMAL, 1, SDL_TOUCH_MOUSEID, false, {}},  // a touch pad's copy
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = c.which;
        e.wheel.direction = c.direction;
        // The whole-number y of the event stays zero, so the expected scroll can come only from
        // preciseY.
        e.wheel.preciseY = c.steps;
        e.wheel.mouseX = 270;
        e.wheel.mouseY = 240;
        Feed(e);
        // Beginning a frame in every pass hands over that case's events, so the next case starts
        // with none waiting.
        std::vector<PointerInput> p = input.BeginFrame();
        if (!c.reported) {
            EXPECT_TRUE(p.empty());
            continue;
        }
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].phase, PointerPhase::Scroll);
        EXPECT_EQ(p[0].position, Vec2(540, 1440));
        EXPECT_EQ(p[0].scrollDelta, c.scroll);
        EXPECT_EQ(input.ScrollDelta(), c.scroll);
    }
}

TEST_F(SdlInputTest, TwoFingersAreTwoTouchesThatMoveApart) {
    Feed(Finger(SDL_FINGERDOWN, 5, 0.4f, 0.5f));
    Feed(Finger(SDL_FINGERDOWN, 6, 0.6f, 0.5f));
    // Takes the two touch-downs into a frame of their own, so the next frame's deltas hold only
    // the movement: 0.1 of 1080 is 108 units each way.
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    Feed(Finger(SDL_FINGERMOTION, 5, 0.3f, 0.5f));
    Feed(Finger(SDL_FINGERMOTION, 6, 0.7f, 0.5f));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_NEAR(input.Touches()[0].deltaPosition.x, -108, 0.01);
    EXPECT_NEAR(input.Touches()[1].deltaPosition.x, 108, 0.01);
}

TEST_F(SdlInputTest, KeysMapToEngineKeysAndOnlyEditingKeysRepeat) {
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true));  // a held Escape backs out once
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_F13));  // not a key the game knows
    input.BeginFrame();
    std::vector<Key> keys;
    for (const KeyInput& k : input.FrameKeys()) keys.push_back(k.key);
    // Six presses give four keys: the Back key counts as Escape, keypad Enter as Enter, and the
    // repeated Escape and F13 are dropped, while the repeated Backspace stays.
    EXPECT_EQ(keys, (std::vector<Key>{Key::Escape, Key::Backspace, Key::Backspace, Key::Enter}));

    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    // Checks both ends of the letter, digit and function key ranges, where an offset error would
    // show.
    for (Case c : {Case{SDLK_a, Key::A}, Case{SDLK_z, Key::Z}, Case{SDLK_0, Key::Num0},
                   Case{SDLK_9, Key::Num9}, Case{SDLK_F1, Key::F1}, Case{SDLK_F12, Key::F12},
                   Case{SDLK_BACKQUOTE, Key::BackQuote}})
        EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST_F(SdlInputTest, TypedTextAndAppEvents) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Six Cyrillic letters take 12 bytes in UTF-8, which fits SDL's fixed 32-byte text field with
    // its terminator.
    std::strcpy(text.text.text, "Привет");
    Feed(text);
    input.BeginFrame();
    EXPECT_EQ(input.TypedText(), "Привет");

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(Feed(focus).pause);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    EXPECT_TRUE(Feed(background).pause);
    SDL_Event back{};
    back.type = SDL_APP_DIDENTERFOREGROUND;
    EXPECT_TRUE(Feed(back).resume);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(Feed(quit).quit);
}

TEST_F(SdlInputTest, TextInputFollowsTheFocusHook) {
    bool focused = false;
    // The hook refers to a local variable, so Poll must not be called once the test body has
    // returned.
    sdlInput->wantsTextInput = [&] { return focused; };
    // SDL may switch text input on by itself when video starts, so the test begins from a known
    // off state.
    SDL_StopTextInput();
    sdlInput->Poll();
    EXPECT_FALSE(SDL_IsTextInputActive());
    focused = true;
    sdlInput->Poll();
    EXPECT_TRUE(SDL_IsTextInputActive());
    focused = false;
    sdlInput->Poll();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace engine
