// One frame of the world with many behaviours and waiting routines, beside an empty
// world's frame measured in the same run.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

using namespace engine;

class Ticker : public Behaviour {
  public:
    int ticks = 0;

  protected:
    void Update() override { ++ticks; }
};

class Waiter : public Behaviour {};

Routine WaitLong() {
    for (;;) co_await WaitSeconds(3600);
}

void BM_EmptyFrame(benchmark::State& state) {
    World world;
    for (auto _ : state) world.Step(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

void BM_Frame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < objects; ++i) {
        auto* o = world.CreateObject("o");
        o->AddComponent<Ticker>();
        o->AddComponent<Waiter>()->StartRoutine(WaitLong());
    }
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    // Reported per object: one behaviour update plus one waiting routine check.
    // Seconds per object per frame (printed with an SI prefix: 12n = 12 ns).
    state.counters["per_object"] = benchmark::Counter(
        objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
