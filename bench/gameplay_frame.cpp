// The game logic of one frame of the real gameplay scene, headless and without
// drawing: chapter 1 of the demo book on stage, a character's line waiting for the
// tap. Beside it, an empty world's frame with the widget runtime attached, measured
// in the same run: the gap is what the scene's behaviours and its layout cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessWorld.h"
#include "scenes/gameplay/GameplayScene.h"
#include "story/DialogueManager.h"
#include "story/StoryCommandManager.h"

namespace {

bool LineShown() {
    auto* dialogue = DialogueManager::instance;
    auto* next = dialogue ? dialogue->nextCommandButton : nullptr;
    return next && next->activeInHierarchy();
}

// The gameplay scene on book 1, chapter 1, tapped through its opening narration up
// to the first lines spoken on stage.
struct GameplayFrame {
    static constexpr int kLinesTapped = 4;

    GameplayFrame() {
        engine::SetConsoleLogging(false);
        StoryCommandManager::bookID = 1;
        StoryCommandManager::bookChapterNumber = 1;
        StoryCommandManager::stopAfterRestore = false;
        engine::HeadlessOptions options;
        options.contentRoot = benchsupport::ContentDir();
        world = std::make_unique<engine::HeadlessWorld>(options);
        world->RegisterScene(std::string(scenes::kGameplaySceneName), scenes::BuildGameplayScene);
        world->LoadScene(scenes::kGameplaySceneName);
        for (int i = 0; i < kLinesTapped && ok; ++i) {
            ok = world->FastForwardUntil(LineShown, 60) && world->Tap("Canvas/NextButton");
        }
        ok = ok && world->FastForwardUntil(LineShown, 60);
        // Let every fade and tween of the line come to rest.
        world->Step(120);
    }

    std::unique_ptr<engine::HeadlessWorld> world;
    bool ok = true;
};

void BM_EmptyWorldFrame(benchmark::State& state) {
    engine::HeadlessWorld world;
    world.Step();
    for (auto _ : state) world.world().Step(1.0 / 60);
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_GameplayFrame(benchmark::State& state) {
    GameplayFrame frame;
    if (!frame.ok) {
        state.SkipWithError("the chapter did not reach a line on stage");
        return;
    }
    engine::World& world = frame.world->world();
    for (auto _ : state) world.Step(1.0 / 60);
    state.counters["behaviours"] = world.BehaviourCount();
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
