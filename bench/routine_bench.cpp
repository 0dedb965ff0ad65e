// Resuming 1,000 routines per frame, against the same work done by 1,000 Update callbacks.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/headless/Harness.h"

using namespace nl;

namespace {

class Host : public Behaviour {};

class Ticker : public Behaviour {
public:
    // Must be set before the first frame, because Update dereferences it without a check.
    int* counter = nullptr;
    void Update() override { ++*counter; }
};

// Never finishes by itself, so the counter it points to must outlive every resume.
Routine Loop(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

Routine Waiting(int* counter) {
    for (;;) {
        ++*counter;
        // The wait is shorter than the 16.7 ms frame step, so it has run out by the next frame;
        // this measures timed waits at about one resume per frame.
        co_await Seconds{0.001f};
    }
}

void BM_Frame_1000Routines_NextFrame(benchmark::State& state) {
    Harness h;
    int counter = 0;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < 1000; ++i) host->StartCoroutine(Loop(&counter));
    for (auto _ : state) Engine::Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(counter);
    // If each routine makes a first pass at its start and one more per frame, N frames count 1000
    // * (N + 1), and dividing by N + 1 gives 1000.
    state.counters["resumes/frame"] = double(counter) / double(state.iterations() + 1);
}
BENCHMARK(BM_Frame_1000Routines_NextFrame);

void BM_Frame_1000Routines_Seconds(benchmark::State& state) {
    Harness h;
    int counter = 0;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < 1000; ++i) host->StartCoroutine(Waiting(&counter));
    for (auto _ : state) Engine::Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_Frame_1000Routines_Seconds);

// Baseline: the same per-frame work as 1,000 Update callbacks on 1,000 objects.
void BM_Frame_1000UpdateCallbacks(benchmark::State& state) {
    Harness h;
    int counter = 0;
    for (int i = 0; i < 1000; ++i) GameObject::Create("t")->AddComponent<Ticker>()->counter = &counter;
    for (auto _ : state) Engine::Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_Frame_1000UpdateCallbacks);

// Baseline: an empty frame.
void BM_Frame_Empty(benchmark::State& state) {
    // Subtract this time from the other results to see what the routines or callbacks themselves
    // cost.
    Harness h;
    for (auto _ : state) Engine::Frame(1.0f / 60.0f);
}
BENCHMARK(BM_Frame_Empty);

}  // namespace

BENCHMARK_MAIN();
