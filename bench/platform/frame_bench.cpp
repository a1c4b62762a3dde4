// One headless frame of a busy world, and the cost of starting and stopping a sequence.

#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "platform/core/world.hpp"

namespace {

// Times a frame in which 10,000 components tick and as many endless coroutines resume, and
// separately the start and stop of one coroutine. Each tick adds to its own component's value. The
// coroutines instead share one counter through a pointer, so that counter must outlive every
// resume.
struct Ticker : engine::Component {
    float value = 0.0f;

protected:
    void Update() override { value += world().time().deltaTime; }
};

engine::Sequence EveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame{};
    }
}

void BM_FrameWithTenThousandTicksAndSequences(benchmark::State& state) {
    engine::World world;
    int counter = 0;
    auto& root = world.CreateObject("root");
    for (int i = 0; i < 10'000; ++i) {
        auto& c = world.CreateObject("t", &root).AddComponent<Ticker>();
        c.StartSequence(EveryFrame(&counter));
    }
    for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60);  // warm up: starts, list capacities
    // Read after the warm-up so that start-up allocations stay out of the figure: 600 more over
    // 200 iterations would report 3 per frame.
    const uint64_t before = bench_support::allocations.load();
    for (auto _ : state) world.Frame(1.0 / 60);
    const uint64_t after = bench_support::allocations.load();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_FrameWithTenThousandTicksAndSequences)->Unit(benchmark::kMicrosecond);

void BM_StartAndStopASequence(benchmark::State& state) {
    engine::World world;
    auto& c = world.CreateObject("o").AddComponent<Ticker>();
    int counter = 0;
    for (auto _ : state) {
        auto h = c.StartSequence(EveryFrame(&counter));
        // EveryFrame never returns, so without this each iteration would leave one more live
        // sequence on c.
        h.Stop();
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_StartAndStopASequence);

}  // namespace
