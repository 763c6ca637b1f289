/*
 * Builds a running gallery for benchmarks to measure. ContentDir picks the folder, then the
 * GalleryFrame constructor opens the window and stacks fonts, renderer, world and widget runtime
 * on it before loading the scene. If the window does not open, the constructor stops early and
 * those later pointers stay null, so check window before using them.
 */
#pragma once
// What the benchmarks share: the build's content folder and the widget gallery loaded
// in a headless window with the real renderer and fonts.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine-sdl/FontCache.h"
#include "engine-sdl/Renderer.h"
#include "engine-sdl/SdlFontMetrics.h"
#include "engine-sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/UiRuntime.h"
#include "scenes/gallery/GalleryScene.h"

namespace benchsupport {

// The build's content folder: bench/../content, or STORYGAME_CONTENT.
inline std::filesystem::path ContentDir() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("STORYGAME_CONTENT"); env && *env) return env;
    char* base = SDL_GetBasePath();
    // SDL may return null here; the path is then relative to the working directory.
    std::filesystem::path dir = base ? std::filesystem::path(base) / "../content" : "content";
    SDL_free(base);
    return dir;
}

// One headless 1080 x 1920 window with the gallery loaded.
struct GalleryFrame {
    GalleryFrame() : content(ContentDir()) {
        // This is not switched back on by the destructor.
        engine::SetConsoleLogging(false);
        engine::WindowOptions options;
        options.headless = true;
        options.width = 1080;
        options.height = 1920;
        window = engine::SdlWindow::Open(options);
        if (!window) return;
        fonts = std::make_unique<engine::FontCache>(&content);
        renderer = std::make_unique<engine::Renderer>(window->Renderer(), *fonts, content.Root());
        world = std::make_unique<engine::World>();
        // Set before the scene loads, so its objects can find the content folder from the start.
        world->services.content = &content;
        ui = std::make_unique<engine::UiRuntime>(*world);
        ui->SetFontMetrics(std::make_shared<engine::SdlFontMetrics>(*fonts));
        world->RegisterScene(std::string(scenes::kGallerySceneName), scenes::BuildGalleryScene);
        world->LoadSceneNow(scenes::kGallerySceneName);
        // Three steps, 0.05 seconds of world time, pass before a benchmark gets the frame.
        for (int i = 0; i < 3; ++i) world->Step(1.0 / 60);
    }
    ~GalleryFrame() {
        // The runtime was built on the world, so it must go first.
        ui.reset();
        world.reset();
    }

    // Declared in order of dependence: members are destroyed from the bottom up, so the renderer
    // goes before the fonts and window it was given.
    engine::ContentFolder content;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::FontCache> fonts;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::UiRuntime> ui;
};

}  // namespace benchsupport
