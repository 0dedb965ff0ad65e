// Projecting a moving car on a 2 km, 200-point closed track spline: the warm case (each query
// starts from the previous result) against a search of the whole spline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/headless/Harness.h"
#include "platform/spline/SplineComputer.h"

using namespace nl;

namespace {

SplineComputer* MakeTrack() {
    std::vector<SplinePoint> pts;
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * i / n;
        float r = 288 + 40 * std::sin(5 * a);
        pts.emplace_back(Vec3(r * std::sin(a), 8 * std::sin(3 * a), r * std::cos(a)));
    }
    auto* s = GameObject::Create("track")->AddComponent<SplineComputer>();
    s->SetPoints(pts);
    s->SetClosed(true);
    s->Rebuild();
    return s;
}

// A car at 30 m/s seen at 60 frames per second (0.5 m per query), weaving across the road.
template <bool Hinted>
void Project(benchmark::State& state) {
    Harness h;
    SplineComputer* s = MakeTrack();
    const float len = s->length();
    std::vector<Vec3> path;
    for (int i = 0; i < 4096; ++i) {
        SplineSample e = s->Evaluate(std::fmod(i * 0.5 / len, 1.0));
        path.push_back(e.position + e.right * float(4 * std::sin(i * 0.05)) + e.up * 0.4f);
    }
    SplineComputer::Hint hint;
    SplineSample r;
    size_t i = 0;
    for (auto _ : state) {
        const Vec3& car = path[i++ & 4095];
        if constexpr (Hinted) {
            s->Project(r, car, hint);
        } else {
            s->Project(r, car);
        }
        benchmark::DoNotOptimize(r.percent);
    }
    state.counters["track_m"] = len;
}

void BM_ProjectMovingPointHinted(benchmark::State& state) { Project<true>(state); }
void BM_ProjectMovingPointFullScan(benchmark::State& state) { Project<false>(state); }
BENCHMARK(BM_ProjectMovingPointHinted);
BENCHMARK(BM_ProjectMovingPointFullScan);

}  // namespace

BENCHMARK_MAIN();
