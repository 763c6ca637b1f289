// A scripted run's screenshot of the widget gallery at the full 1080 x 1920: drawing
// offscreen, reading the pixels back and writing the PNG file, with the world moving
// between screenshots. Beside it, the raw read of the drawn frame's pixels (the floor
// of any screenshot) and the PNG file alone, measured in the same run. The process's resident
// memory after the first and the last screenshot shows whether screenshots pile memory up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine-sdl/FrameCapture.h"
#include "engine-sdl/PngWriter.h"

namespace {

namespace fs = std::filesystem;
using benchsupport::GalleryFrame;

GalleryFrame& Shared() {
    static GalleryFrame frame;
    return frame;
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

void BM_RawPixelRead(benchmark::State& state) {
    GalleryFrame& f = Shared();
    if (!f.window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    engine::FrameCapture capture(f.window->Renderer());
    capture.Render([&](const engine::Letterbox& fit) { f.renderer->Draw(*f.world, fit); });
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        capture.ReadPixels(pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_RawPixelRead)->Unit(benchmark::kMillisecond);

// The file alone: the drawn frame's pixels compressed and written.
void BM_PngWrite(benchmark::State& state) {
    GalleryFrame& f = Shared();
    if (!f.window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    engine::FrameCapture capture(f.window->Renderer());
    capture.Render([&](const engine::Letterbox& fit) { f.renderer->Draw(*f.world, fit); });
    std::vector<uint8_t> pixels;
    capture.ReadPixels(pixels);
    fs::path file = fs::temp_directory_path() / ("storygame-bench-png-" + std::to_string(getpid()));
    engine::PngWriter png;
    for (auto _ : state) {
        std::string error;
        if (!png.Write(file, pixels.data(), capture.Width(), capture.Height(), capture.Width() * 4,
                       error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["file_KB"] = static_cast<double>(fs::file_size(file)) / 1024;
    std::error_code ec;
    fs::remove(file, ec);
}
BENCHMARK(BM_PngWrite)->Unit(benchmark::kMillisecond);

// `retain` false draws every graphic of each screenshot again.
void Screenshots(benchmark::State& state, bool retain) {
    GalleryFrame& f = Shared();
    if (!f.window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    fs::path folder =
        fs::temp_directory_path() / ("storygame-bench-shots-" + std::to_string(getpid()));
    engine::FrameCapture capture(f.window->Renderer());
    f.renderer->SetRetainUnchanged(retain);
    double first = 0;
    int64_t shots = 0;
    for (auto _ : state) {
        // Half a second of the gallery between screenshots, as a script's waits give.
        state.PauseTiming();
        for (int i = 0; i < 30; ++i) f.world->Step(1.0 / 60);
        state.ResumeTiming();
        std::string error;
        bool ok =
            capture.SavePng([&](const engine::Letterbox& fit) { f.renderer->Draw(*f.world, fit); },
                            folder / ("shot" + std::to_string(shots % 5) + ".png"), error);
        if (!ok) {
            state.SkipWithError(error.c_str());
            break;
        }
        if (++shots == 1) first = ResidentMegabytes();
    }
    f.renderer->SetRetainUnchanged(true);
    state.counters["rss_first_MB"] = first;
    state.counters["rss_last_MB"] = ResidentMegabytes();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

void BM_Screenshot(benchmark::State& state) {
    Screenshots(state, true);
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

void BM_ScreenshotDrawingAll(benchmark::State& state) {
    Screenshots(state, false);
}
BENCHMARK(BM_ScreenshotDrawingAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
