// The touch effect under a dragging finger: 600 frames (ten seconds) of a finger
// going round the screen, lifted and put down again every two seconds, with each of
// the game's touch effects beside the same drag with none, measured in one run:
//   - logic: the frame's update and animation (the effect's bursts, sparks and
//     ribbon are simulated here);
//   - draw: the frame drawn on the software renderer at 1080 x 1920 (the slowest
//     backend), on an empty screen so the effect is all there is to see.
// Counters are per frame: logic_us and draw_us (means over the drag), max_frame_ms
// (the slowest logic plus draw), and the most particles and ribbon points alive at once.
// The effect's own cost is the difference from the "none" row of the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "bench/BenchSupport.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/platform/FakeDeviceServices.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "playerdata/PlayerPrefManager.h"
#include "profile/ProfileContent.h"
#include "profile/TouchEffectManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 600;
constexpr int kStrokeFrames = 120;  // the finger is lifted and put down again
constexpr double kFrame = 1.0 / 60;
constexpr int kNoEffect = -1;

// An empty screen, the save store, and (unless `effect` is kNoEffect) the touch effect
// manager wearing that effect.
struct EffectFrame {
    explicit EffectFrame(int effect) : content(benchsupport::ContentDir()) {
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
        if (effect != kNoEffect) {
            prefs.SetInt("Unlocked_TouchEffect_" + std::to_string(effect), 1);
            prefs.SetInt(TouchEffectManager::kCurrentTouchEffectKey, effect);
        }
        world->RegisterScene("bench", [effect](engine::GameObject& root) {
            root.AddChild("PlayerPrefManager")->AddComponent<PlayerPrefManager>();
            root.AddChild("Canvas")->AddComponent<engine::Canvas>();
            if (effect != kNoEffect) TouchEffectManager::Build(root);
        });
        world->LoadSceneNow("bench");
        world->Step(kFrame);
    }
    ~EffectFrame() {
        ui.reset();
        world.reset();
    }

    // Where the finger is at frame `i` of a stroke: round an ellipse over the screen.
    static engine::Vec2 FingerAt(int i) {
        const double t = static_cast<double>(i) / kStrokeFrames * 2 * 3.14159265358979;
        return {static_cast<float>(540 + 380 * std::cos(t)),
                static_cast<float>(960 + 700 * std::sin(t))};
    }
    void Pointer(engine::PointerPhase phase, engine::Vec2 at) {
        ui->GetInput().QueuePointer({0, phase, at, {}});
    }
    // Alive particles and ribbon points of every effect.
    void Count(int& particles, int& points) const {
        particles = points = 0;
        TouchEffectManager* manager = TouchEffectManager::instance;
        if (!manager) return;
        for (const auto& e : manager->touchEffectList) {
            if (auto* tap = e.touchEffectTap.Get()) particles += tap->particleCount();
            if (auto* trail = e.touchEffectTrail.Get()) particles += trail->particleCount();
            if (auto* ribbon = e.touchEffectTrailRenderer.Get())
                points += static_cast<int>(ribbon->Points().size());
        }
    }

    engine::ContentFolder content;
    engine::MemoryPreferenceStore prefs;
    engine::FakeDeviceServices device;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::FontCache> fonts;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::UiRuntime> ui;
    std::unique_ptr<engine::Renderer> renderer;
};

void BM_TouchEffectDrag(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    EffectFrame f(effect);
    if (!f.window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    const engine::Letterbox view = f.window->OutputLetterbox();
    double logic = 0, draw = 0, slowest = 0;
    int frames = 0, mostParticles = 0, mostPoints = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            const int inStroke = i % kStrokeFrames;
            const engine::Vec2 at = EffectFrame::FingerAt(inStroke);
            f.Pointer(inStroke == 0                   ? engine::PointerPhase::Down
                      : inStroke == kStrokeFrames - 1 ? engine::PointerPhase::Up
                                                      : engine::PointerPhase::Move,
                      at);
            const auto start = Clock::now();
            f.world->Step(kFrame);
            const auto stepped = Clock::now();
            f.window->Clear();
            f.renderer->Draw(*f.world, view);
            f.window->Present();
            const auto drawn = Clock::now();
            const double l = std::chrono::duration<double>(stepped - start).count();
            const double d = std::chrono::duration<double>(drawn - stepped).count();
            logic += l;
            draw += d;
            slowest = std::max(slowest, l + d);
            ++frames;
            int particles = 0, points = 0;
            f.Count(particles, points);
            mostParticles = std::max(mostParticles, particles);
            mostPoints = std::max(mostPoints, points);
        }
    }
    state.counters["logic_us"] = logic / frames * 1e6;
    state.counters["draw_us"] = draw / frames * 1e6;
    state.counters["max_frame_ms"] = slowest * 1000;
    state.counters["particles"] = mostParticles;
    state.counters["ribbon_points"] = mostPoints;
    state.SetLabel(effect == kNoEffect ? "none" : "effect " + std::to_string(effect));
}
BENCHMARK(BM_TouchEffectDrag)
    ->Arg(kNoEffect)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
