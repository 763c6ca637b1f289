// Writing out one long line in the dialogue box, at 10,000 and 100,000 characters of
// one to four bytes, beside the same number of frames of the same world without a
// line, measured in one run. The time per character must not grow with the length.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "story/DialogueManager.h"

namespace {

std::string Line(int64_t characters) {
    const char* pieces[] = {"a", "é", "€", "😀"};
    std::string line;
    for (int64_t i = 0; i < characters; ++i) line += pieces[i % 4];
    return line;
}

struct Box {
    engine::World world;
    DialogueManager* dialogue = nullptr;
    Box() {
        auto* o = world.CreateObject("Dialogue");
        dialogue = o->AddComponent<DialogueManager>();
        dialogue->dialogueText = world.CreateObject("Text")->AddComponent<engine::Text>();
        world.Step(1.0 / 60);
    }
};

// The frames a line of this length takes at 60 frames a second.
int64_t FramesFor(int64_t characters) {
    return static_cast<int64_t>(characters * 0.005 * 60) + 2;
}

void BM_WriteLine(benchmark::State& state) {
    const std::string line = Line(state.range(0));
    Box box;
    for (auto _ : state) {
        box.dialogue->StartRoutine(box.dialogue->IEDialogueAnimation(line, false));
        while (box.dialogue->IsWriting()) box.world.Step(1.0 / 60);
        benchmark::DoNotOptimize(box.dialogue->dialogueText->text.size());
    }
    state.counters["per_char"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WriteLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SameFramesWithoutALine(benchmark::State& state) {
    const int64_t frames = FramesFor(state.range(0));
    Box box;
    for (auto _ : state)
        for (int64_t i = 0; i < frames; ++i) box.world.Step(1.0 / 60);
    state.counters["per_char"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SameFramesWithoutALine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
