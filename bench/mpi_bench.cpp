// Cost of one event-bus post to 10 listeners, next to a plain loop over std::function.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/MPI.h"

namespace {

constexpr int kListeners = 10;

struct SpeedView {
    void OnKmh(int kmh) { total += kmh; }
    long long total = 0;
};

// MPI: post "KMH_Event" with an int to 10 member-function listeners.
void BM_MpiPost10Listeners(benchmark::State& state) {
    nl::MPI bus;
    std::vector<SpeedView> views(kListeners);
    for (SpeedView& v : views) bus.AddEventListener<int>("KMH_Event", &v, &SpeedView::OnKmh);
    int kmh = 0;
    for (auto _ : state) {
        bus.DisPatch("KMH_Event", ++kmh);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(views[0].total);
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_MpiPost10Listeners);

// The same with the triple payload of "updateAsset_Event".
enum class Asset { None, Gem, Coin };
void BM_MpiPost10ListenersTriple(benchmark::State& state) {
    nl::MPI bus;
    float sum = 0;
    for (int i = 0; i < kListeners; ++i)
        bus.AddEventListener<float, bool, Asset>("updateAsset_Event",
                                                 [&sum](float amount, bool, Asset) { sum += amount; });
    for (auto _ : state) {
        bus.DisPatch("updateAsset_Event", 1.0f, true, Asset::Coin);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_MpiPost10ListenersTriple);

// Baseline: look the name up in a map of plain std::function vectors and call them, no snapshot.
void BM_BaselineFunctionLoop10(benchmark::State& state) {
    std::unordered_map<std::string, std::vector<std::function<void(int)>>> listeners;
    std::vector<SpeedView> views(kListeners);
    for (SpeedView& v : views) listeners["KMH_Event"].push_back([&v](int kmh) { v.OnKmh(kmh); });
    int kmh = 0;
    for (auto _ : state) {
        for (auto& fn : listeners.at("KMH_Event")) fn(++kmh);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(views[0].total);
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_BaselineFunctionLoop10);

// Baseline without the name lookup: a vector of std::function only.
void BM_BaselineVectorOnly10(benchmark::State& state) {
    std::vector<SpeedView> views(kListeners);
    std::vector<std::function<void(int)>> listeners;
    for (SpeedView& v : views) listeners.push_back([&v](int kmh) { v.OnKmh(kmh); });
    int kmh = 0;
    for (auto _ : state) {
        for (auto& fn : listeners) fn(++kmh);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(views[0].total);
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_BaselineVectorOnly10);

// Subscribe and unsubscribe one listener (what a view does on enable and disable).
void BM_MpiAddRemove(benchmark::State& state) {
    nl::MPI bus;
    std::vector<SpeedView> views(kListeners);
    for (SpeedView& v : views) bus.AddEventListener<int>("KMH_Event", &v, &SpeedView::OnKmh);
    SpeedView extra;
    for (auto _ : state) {
        bus.AddEventListener<int>("KMH_Event", &extra, &SpeedView::OnKmh);
        bus.RemoveEventListener<int>("KMH_Event", &extra, &SpeedView::OnKmh);
    }
}
BENCHMARK(BM_MpiAddRemove);

}  // namespace

BENCHMARK_MAIN();
