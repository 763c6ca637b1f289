// The library with 200 books on 20 shelves (one banner shelf and 19 book shelves of
// ten), beside the same library with no shelves, measured in one run:
//   - the build: loading the scene and its first frame, where the shelves are made
//     (frames_to_build counts the frames until every cover exists);
//   - a frame once it is built, idle and while a finger drags the page up and down
//     (logic and layout, as in a headless run; max_ms is the slowest frame seen);
//   - drawing it on the software renderer at 1080 x 1920 (the slowest backend).
// The fonts are the game's own (SDL_ttf metrics), so text is measured as in the game.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine-sdl/FontCache.h"
#include "engine-sdl/Renderer.h"
#include "engine-sdl/SdlFontMetrics.h"
#include "engine-sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FakeDeviceServices.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiRuntime.h"
#include "library/LibraryBookSlot.h"
#include "library/LibraryManager.h"
#include "scenes/library/LibraryScene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kShelves = 20;
constexpr int kBooksPerShelf = 10;
constexpr double kFrame = 1.0 / 60;

// The build's content folder: bench/../content, or STORYGAME_CONTENT.
fs::path BuiltContent() {
    if (const char* env = std::getenv("STORYGAME_CONTENT"); env && *env) return env;
    char* base = SDL_GetBasePath();
    fs::path dir = base ? fs::path(base) / "../content" : "content";
    SDL_free(base);
    return dir;
}

// A content folder that is the game's, with a catalogue of `shelves` shelves of ten
// books each; the books borrow the pictures of the game's own books.
struct BenchContent {
    fs::path root;
    explicit BenchContent(int shelves)
        : root(fs::temp_directory_path() / fmt::format("storygame-bench-library-{}", shelves)) {
        const fs::path game = BuiltContent();
        fs::remove_all(root);
        fs::create_directories(root / "Books");
        for (const auto& entry : fs::directory_iterator(game)) {
            const std::string name = entry.path().filename().string();
            if (name != "Books" && name != "Database")
                fs::create_directory_symlink(fs::absolute(entry.path()), root / name);
        }
        const int pictures[] = {1, 2, 3, 4, 5, 99};
        std::string books, shelfList;
        for (int s = 0; s < shelves; ++s) {
            std::string ids;
            for (int b = 0; b < kBooksPerShelf; ++b) {
                const int id = 100 + s * kBooksPerShelf + b;
                ids += (b ? ", " : "") + std::to_string(id);
                books += fmt::format(
                    R"({}{{"bookID": {}, "chapters": [], "records": [{{"langID": 0, )"
                    R"("bookName": "Story number {}", "bookCoverMessage": "{}", )"
                    R"("bookAvailable": {}, "bookHashTags": ["Romance"], "bookDesc": []}}]}})",
                    books.empty() ? "" : ", ", id, id, b % 4 == 0 ? "New" : "",
                    b % 3 == 0 ? "false" : "true");
                for (const char* kind : {"BookCover", "BannerCover", "BookTitle"}) {
                    fs::create_directories(root / "Database" / kind);
                    fs::create_symlink(fs::absolute(game / "Database" / kind /
                                                    fmt::format("{}.png", pictures[id % 6])),
                                       root / "Database" / kind / fmt::format("{}.png", id));
                }
            }
            shelfList += fmt::format(
                R"({}{{"bookshelfName": ["Shelf {}"], "isBanner": {}, "bookIDList": [{}]}})",
                shelfList.empty() ? "" : ", ", s + 1, s == 0 ? "true" : "false", ids);
        }
        std::ofstream(root / "Books/books.json") << "{\"books\": [" << books << "]}";
        std::ofstream(root / "Books/bookshelves.json")
            << "{\"bookshelves\": [" << shelfList << "]}";
    }
    ~BenchContent() { fs::remove_all(root); }
};

// The library in a world with the game's fonts and an offscreen software window.
struct LibraryFrame {
    explicit LibraryFrame(int shelves) : shelfCount(shelves), files(shelves), content(files.root) {
        engine::SetConsoleLogging(false);
        engine::WindowOptions options;
        options.headless = true;
        options.width = 1080;
        options.height = 1920;
        window = engine::SdlWindow::Open(options);
        fonts = std::make_unique<engine::FontCache>(&content);
        world = std::make_unique<engine::World>();
        world->services.content = &content;
        world->services.prefs = &prefs;
        world->services.device = &device;
        ui = std::make_unique<engine::UiRuntime>(*world);
        ui->SetFontMetrics(std::make_shared<engine::SdlFontMetrics>(*fonts));
        if (window)
            renderer =
                std::make_unique<engine::Renderer>(window->Renderer(), *fonts, content.Root());
        // A player who has seen the tutorial offer.
        prefs.SetInt(std::string(LibraryManager::kFirstVisitKey), 1);
        world->RegisterScene(std::string(scenes::kLibrarySceneName), scenes::BuildLibraryScene);
        Load();
    }
    ~LibraryFrame() {
        ui.reset();
        world.reset();
    }
    // Loads the scene and runs frames until every cover exists; the frames it took.
    int Load() {
        world->LoadSceneNow(scenes::kLibrarySceneName);
        // Covers sit on the book shelves; the first shelf holds banners.
        const auto expected = static_cast<size_t>(std::max(0, shelfCount - 1) * kBooksPerShelf);
        int frames = 0;
        do {
            world->Step(kFrame);
            ++frames;
        } while (LibraryBookSlot::libraryBookSlots.size() < expected && frames < 600);
        return frames;
    }
    // One frame; the real seconds it took.
    double Step() {
        auto start = Clock::now();
        world->Step(kFrame);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    void Pointer(engine::PointerPhase phase, engine::Vec2 at) {
        engine::PointerInput p;
        p.phase = phase;
        p.position = at;
        ui->GetInput().QueuePointer(p);
    }

    int shelfCount;
    BenchContent files;
    engine::ContentFolder content;
    engine::MemoryPreferenceStore prefs;
    engine::FakeDeviceServices device;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::FontCache> fonts;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::UiRuntime> ui;
    std::unique_ptr<engine::Renderer> renderer;
};

// The engine runs one world at a time: the library asked for replaces the other.
LibraryFrame& Shared(int shelves) {
    static std::unique_ptr<LibraryFrame> current;
    if (!current || current->shelfCount != shelves) {
        current.reset();
        current = std::make_unique<LibraryFrame>(shelves);
    }
    return *current;
}

void ReportMax(benchmark::State& state, double maxSeconds) {
    state.counters["max_ms"] = maxSeconds * 1000;
}

void BM_LibraryBuild(benchmark::State& state) {
    LibraryFrame& f = Shared(static_cast<int>(state.range(0)));
    int frames = 0;
    for (auto _ : state) frames = f.Load();
    state.counters["frames_to_build"] = frames;
    state.counters["covers"] = static_cast<double>(LibraryBookSlot::libraryBookSlots.size());
}
BENCHMARK(BM_LibraryBuild)->Arg(0)->Arg(kShelves)->Unit(benchmark::kMillisecond);

void BM_LibraryIdleFrame(benchmark::State& state) {
    LibraryFrame& f = Shared(static_cast<int>(state.range(0)));
    double slowest = 0;
    for (auto _ : state) slowest = std::max(slowest, f.Step());
    ReportMax(state, slowest);
}
BENCHMARK(BM_LibraryIdleFrame)->Arg(0)->Arg(kShelves)->Unit(benchmark::kMicrosecond);

// A finger on the page moving 24 units a frame, up for a second and back down, then
// lifted and put down again: the page scrolls, then glides on after each release.
void BM_LibraryScrollFrame(benchmark::State& state) {
    LibraryFrame& f = Shared(static_cast<int>(state.range(0)));
    double slowest = 0;
    int frame = 0;
    engine::Vec2 finger{540, 500};
    for (auto _ : state) {
        const int phase = frame % 130;
        if (phase == 0) {
            finger = {540, 500};
            f.Pointer(engine::PointerPhase::Down, finger);
        } else if (phase < 120) {
            finger.y += phase <= 60 ? 20.0f : -20.0f;
            f.Pointer(engine::PointerPhase::Move, finger);
        } else if (phase == 120) {
            f.Pointer(engine::PointerPhase::Up, finger);
        }
        slowest = std::max(slowest, f.Step());
        ++frame;
    }
    ReportMax(state, slowest);
}
BENCHMARK(BM_LibraryScrollFrame)->Arg(0)->Arg(kShelves)->Unit(benchmark::kMicrosecond);

void BM_LibraryDraw(benchmark::State& state) {
    LibraryFrame& f = Shared(static_cast<int>(state.range(0)));
    if (!f.window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    engine::Letterbox view = f.window->OutputLetterbox();
    double slowest = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        f.window->Clear();
        f.renderer->Draw(*f.world, view);
        f.window->Present();
        slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    ReportMax(state, slowest);
    state.counters["graphics"] = f.renderer->LastFrame().graphics;
}
BENCHMARK(BM_LibraryDraw)->Arg(0)->Arg(kShelves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
