/*
 * Opens the SDL window and its renderer, and converts between the window's coordinates and the
 * game's reference area. Creation starts SDL's video, picks a size that fits the display, then
 * prefers an accelerated renderer over the software one; a failure at any of the needed steps ends
 * in a null window. Input and drawing each have their own letterbox because window units and
 * output pixels can differ. The last windowed size is kept while the window is full screen, so it
 * can still be reported then.
 */
#include "engine-sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

// The saved size is taken whole or not at all: 1920x1200 on a display with 1920x1040 usable gives
// the fallback, not a trimmed size. An unknown display area also gives the fallback, which is not
// itself checked.
WindowSize ChooseWindowSize(std::optional<WindowSize> saved, WindowSize fallback,
                            std::optional<WindowSize> usable) {
    if (!saved || !usable) return fallback;
    bool fits = saved->width >= kMinimumWindowSize.width &&
                saved->height >= kMinimumWindowSize.height && saved->width <= usable->width &&
                saved->height <= usable->height;
    return fits ? *saved : fallback;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options) {
    auto window = std::make_unique<SdlWindow>(OpenKey{}, options);
    // On failure the half-built object is destroyed here, and its destructor releases what Create
    // had obtained.
    if (!window->Create()) return nullptr;
    return window;
}

SdlWindow::SdlWindow(OpenKey, const WindowOptions& opts) : options(opts) {}

// The driver hints come before SDL_InitSubSystem because SDL chooses its video driver there.
// Headless also selects the silent audio driver, which takes effect if audio is started later.
bool SdlWindow::Create() {
    if (options.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // The software renderer draws straight into the window's memory; without this
        // SDL would copy every frame through an OpenGL texture on Mesa's CPU rasteriser.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Smooth scaling for sprites drawn at any size; set before any texture exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches arrive as finger events; the copies SDL makes of them as mouse events
    // are skipped by the input layer, and a mouse never pretends to be a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back key reaches us as a key instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogError("Window: SDL video failed to start: {}", SDL_GetError());
        return false;
    }
    // Set as soon as the subsystem runs, so the destructor shuts it down even if a later step
    // fails.
    videoStarted = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.headless) flags |= SDL_WINDOW_HIDDEN;
    const WindowSize fallback{options.width, options.height};
    std::optional<WindowSize> usable;
    // The window opens centred on the first display.
    if (SDL_Rect area; SDL_GetDisplayUsableBounds(0, &area) == 0)
        usable = WindowSize{area.w, area.h};
    const WindowSize size = ChooseWindowSize(options.savedSize, fallback, usable);
    if (options.savedSize && size != *options.savedSize)
        LogInfo("Window: the saved size {}x{} does not fit this display; opening at {}x{}",
                options.savedSize->width, options.savedSize->height, size.width, size.height);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              size.width, size.height, flags);
    if (!window) {
        LogError("Window: cannot open a window: {}", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, kMinimumWindowSize.width, kMinimumWindowSize.height);
    beforeFullScreen = size;
    if (!options.headless)
        renderer = SDL_CreateRenderer(
            window, -1,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // Reached by headless runs, which skip the accelerated attempt, and by machines where that
    // attempt failed; only the latter are logged.
    if (!renderer) {
        if (!options.headless)
            LogWarning("Window: no accelerated renderer ({}); using the software one",
                       SDL_GetError());
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        LogError("Window: cannot create a renderer: {}", SDL_GetError());
        return false;
    }
    // SDL's default for fills and lines ignores alpha; blending lets translucent colours show what
    // lies beneath.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    LogInfo("Window: {}x{} on {} ({})", size.width, size.height,
            SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?", RendererName());
    return true;
}

// Reverse order of creation: the renderer draws to the window, and both need the video subsystem.
SdlWindow::~SdlWindow() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlWindow::RendererName() const {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return "";
    return info.name ? info.name : "";
}

// Mouse positions arrive in window units, so this fit uses the window size. On a high-density
// display an 800x600 window may have 1600x1200 output pixels, which is what OutputLetterbox
// measures.
Letterbox SdlWindow::InputLetterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return Letterbox::Fit(static_cast<float>(w), static_cast<float>(h), options.reference);
}

Letterbox SdlWindow::OutputLetterbox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return Letterbox::Fit(static_cast<float>(w), static_cast<float>(h), options.reference);
}

// SDL gives finger positions as fractions of the window: (0.5, 0.25) in an 800x600 window is (400,
// 150).
Vec2 SdlWindow::NormalizedToWindow(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {x * static_cast<float>(w), y * static_cast<float>(h)};
}

// The desktop full screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test covers both
// kinds.
bool SdlWindow::IsFullScreen() const {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::ToggleFullScreen() {
    if (IsFullScreen()) {
        if (SDL_SetWindowFullscreen(window, 0) != 0)
            LogWarning("Window: cannot leave full screen: {}", SDL_GetError());
        return;
    }
    // Recorded before the switch, while SDL still reports the windowed size.
    beforeFullScreen = WindowedSize();
    // The desktop's own mode: no mode switch, the letterbox fills the rest.
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        LogWarning("Window: cannot go full screen: {}", SDL_GetError());
}

WindowSize SdlWindow::WindowedSize() const {
    if (IsFullScreen()) return beforeFullScreen;
    WindowSize size;
    SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

// The target is reset to the window first, or the clear would hit whatever texture was last drawn
// to. The colour packs red, green and blue from the high byte down: 0x102030 gives 16, 32 and 48.
void SdlWindow::Clear() {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, (kLetterboxRgb >> 16) & 0xFF, (kLetterboxRgb >> 8) & 0xFF,
                           kLetterboxRgb & 0xFF, 255);
    SDL_RenderClear(renderer);
}

void SdlWindow::Present() {
    SDL_RenderPresent(renderer);
}

}  // namespace engine
