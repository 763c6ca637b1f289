// Drawing one frame of the widget gallery at the full 1080 x 1920 reference size on
// the software renderer (the slowest backend the game runs on), beside clearing and
// presenting an empty frame in the same run: the gap between the two is what the
// interface costs to draw. The gallery frame draws the same world again and again;
// the stepped frames let the world move between frames, the way the game runs.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

namespace {

using benchsupport::GalleryFrame;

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
