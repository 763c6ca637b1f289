// Drawing one frame of the widget gallery at the full 1080 x 1920 reference size on
// the software renderer (the slowest backend the game runs on), beside clearing and
// presenting an empty frame in the same run: the gap between the two is what the
// interface costs to draw. The gallery frame draws the same world again and again;
// the stepped frames let the world move between frames, the way the game runs.
#include <SDL.h>
#include <benchmark/benchmark.h>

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

namespace {

// The build's content folder: bench/../content, or STORYGAME_CONTENT.
std::filesystem::path ContentDir() {
    if (const char* env = std::getenv("STORYGAME_CONTENT"); env && *env) return env;
    char* base = SDL_GetBasePath();
    std::filesystem::path dir = base ? std::filesystem::path(base) / "../content" : "content";
    SDL_free(base);
    return dir;
}

// One headless 1080 x 1920 window with the gallery loaded, shared by the benchmarks.
struct GalleryFrame {
    GalleryFrame() : content(ContentDir()) {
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
        world->services.content = &content;
        ui = std::make_unique<engine::UiRuntime>(*world);
        ui->SetFontMetrics(std::make_shared<engine::SdlFontMetrics>(*fonts));
        world->RegisterScene(std::string(scenes::kGallerySceneName), scenes::BuildGalleryScene);
        world->LoadSceneNow(scenes::kGallerySceneName);
        for (int i = 0; i < 3; ++i) world->Step(1.0 / 60);
    }
    ~GalleryFrame() {
        ui.reset();
        world.reset();
    }

    engine::ContentFolder content;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::FontCache> fonts;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::UiRuntime> ui;
};

GalleryFrame& Shared() {
    static GalleryFrame frame;
    return frame;
}

void BM_EmptyFrame(benchmark::State& state) {
    GalleryFrame& f = Shared();
    if (!f.window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    for (auto _ : state) {
        f.window->Clear();
        f.window->Present();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_GalleryFrame(benchmark::State& state) {
    GalleryFrame& f = Shared();
    if (!f.window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    engine::Letterbox view = f.window->OutputLetterbox();
    for (auto _ : state) {
        f.window->Clear();
        f.renderer->Draw(*f.world, view);
        f.window->Present();
    }
    state.counters["graphics"] = f.renderer->LastFrame().graphics;
    state.counters["retained"] = f.renderer->LastFrame().retained;
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

// Frames as the game draws them: the world steps first, so the gallery's badge fades,
// its heart fills and its label counts, and what moves is drawn again. `retain` false
// draws every graphic each frame, as the renderer did before it kept pictures.
void SteppedFrames(benchmark::State& state, bool retain) {
    GalleryFrame& f = Shared();
    if (!f.window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    engine::Letterbox view = f.window->OutputLetterbox();
    f.renderer->SetRetainUnchanged(retain);
    for (auto _ : state) {
        f.world->Step(1.0 / 60);
        f.window->Clear();
        f.renderer->Draw(*f.world, view);
        f.window->Present();
    }
    f.renderer->SetRetainUnchanged(true);
    state.counters["graphics"] = f.renderer->LastFrame().graphics;
    state.counters["retained"] = f.renderer->LastFrame().retained;
}

void BM_GalleryFrameStepped(benchmark::State& state) {
    SteppedFrames(state, true);
}
BENCHMARK(BM_GalleryFrameStepped)->Unit(benchmark::kMillisecond);

void BM_GalleryFrameSteppedDrawingAll(benchmark::State& state) {
    SteppedFrames(state, false);
}
BENCHMARK(BM_GalleryFrameSteppedDrawingAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
