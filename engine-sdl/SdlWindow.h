#pragma once
// The game's window and its SDL renderer. Portrait and resizable; the 1080 x 1920
// reference screen is scaled to fit and letterboxed in deep plum. Headless windows
// live on SDL's offscreen video driver with the software renderer and the dummy
// audio driver, so the same game runs in tests and on machines without a display.
#include <memory>
#include <optional>
#include <string>

#include "engine-sdl/Letterbox.h"
#include "engine/ui/Geometry.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The smallest window the player can drag it to.
inline constexpr WindowSize kMinimumWindowSize{180, 320};

struct WindowOptions {
    bool headless = false;
    int width = 540;  // the default size
    int height = 960;
    // The size the player left the window at last time; used instead of the default
    // when it fits the display.
    std::optional<WindowSize> savedSize;
    std::string title = "Moonlit Stories";
    Vec2 reference{1080, 1920};
};

// The saved size when there is one, it is at least kMinimumWindowSize and it fits in
// the display's usable area; else the default (also when the area is not known: a
// size from another, larger screen must not open off the edges).
WindowSize ChooseWindowSize(std::optional<WindowSize> saved, WindowSize fallback,
                            std::optional<WindowSize> usable);

// The colour of the bars around the reference screen (#1A1024).
inline constexpr uint32_t kLetterboxRgb = 0x1A1024;

class SdlWindow {
    struct OpenKey {
        explicit OpenKey() = default;
    };

  public:
    // Opens SDL's video and the window; nullptr (logged) when it cannot. Headless
    // sets the offscreen and dummy drivers before SDL starts.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);

    SdlWindow(OpenKey, const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Window() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }
    bool IsHeadless() const { return options.headless; }
    Vec2 Reference() const { return options.reference; }
    // The name of the SDL renderer in use ("software", "opengl", ...).
    std::string RendererName() const;

    // The fit in window coordinates (what mouse events report).
    Letterbox InputLetterbox() const;
    // The fit in renderer output pixels (what drawing uses; differs on high-DPI).
    Letterbox OutputLetterbox() const;
    // A point of a touch event (0..1 of the window) in window coordinates.
    Vec2 NormalizedToWindow(float x, float y) const;

    // Full screen on the window's display, or back to the window it was (F11).
    void ToggleFullScreen();
    bool IsFullScreen() const;
    // The window's size in window coordinates when it is not full screen; while it
    // is, the size it had before. This is what the next start opens with.
    WindowSize WindowedSize() const;

    // Fills the whole output with the letterbox colour.
    void Clear();
    void Present();

  private:
    bool Create();

    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool videoStarted = false;
    WindowSize beforeFullScreen;
};

}  // namespace engine
