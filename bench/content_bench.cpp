// Reading the configuration root, and instantiating a 30-object template with serialised fields.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "data/SOCoreSource.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentStore.h"
#include "platform/content/PrefabAsset.h"
#include "platform/core/GameObject.h"
#include "platform/headless/Harness.h"

using namespace nl;

namespace {

// NL_SOURCE_DIR wins when it is set. Otherwise the path comes from __FILE__, two parents up:
// bench/content_bench.cpp gives bench, then the source root, then content. If the compiler was
// given a relative path, this fallback holds only when run from the directory it is relative to.
std::string ContentDir() {
    if (const char* src = std::getenv("NL_SOURCE_DIR")) return std::string(src) + "/content";
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "content").string();
}

// Returns the whole asset as one string. A file that cannot be opened gives an empty string here,
// not an error.
std::string CoreText() {
    std::ifstream in(ContentDir() + "/Assets/QR7740/SORes/SOassets/SOCoreSource.asset");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// A part with a few serialised fields, like the game's car parts.
class BenchPart : public Behaviour {
public:
    float speed = 0;
    Vec3 offset{0};
    std::vector<int> steps;
    ObjRef<GameObject> target;
};
// The type name and field names must match the "type" value and the "fields" keys that
// ThirtyObjectPrefab writes.
NL_REGISTER_COMPONENT(BenchPart, "BenchPart",
                      .Field("speed", &BenchPart::speed)
                      .Field("offset", &BenchPart::offset)
                      .Field("steps", &BenchPart::steps)
                      .Field("target", &BenchPart::target));

/// A root with 5 groups of 5 parts plus itself and 4 more: 30 objects, each with a BenchPart.
std::string ThirtyObjectPrefab() {
    using nlohmann::json;
    // Builds one object's JSON with all four fields filled. The target is written as an object
    // with a "ref" path, relative to the object that holds the part: ".." on a group names the
    // root, "../.." on a nested part does too.
    auto part = [](const std::string& name, const std::string& target) {
        return json{{"name", name},
                    {"transform", {{"position", {1, 0, 2}}, {"rotation", {0, 90, 0}}}},
                    {"components",
                     {{{"type", "BenchPart"},
                       {"fields", {{"speed", 3.5}, {"offset", {0, 1, 0}}, {"steps", {1, 2, 3}}, {"target", {{"ref", target}}}}}}}}};
    };
    json root = part("Car", "Group0/Part0");
    for (int g = 0; g < 5; ++g) {
        json group = part("Group" + std::to_string(g), "..");
        for (int p = 0; p < 4; ++p) group["children"].push_back(part("Part" + std::to_string(p), "../.."));
        // push_back copies the group, so its four children have to be in place before this line.
        root["children"].push_back(group);
    }
    // The extras sit beside the groups under the root, hence "../Group1" for a sibling.
    for (int e = 0; e < 4; ++e) root["children"].push_back(part("Extra" + std::to_string(e), "../Group1"));
    return root.dump();
}

void BM_SOCoreSourceParse(benchmark::State& state) {
    // Read once before the loop, so file access stays out of the parse time.
    const std::string text = CoreText();
    std::string error;
    for (auto _ : state) {
        auto core = SOCoreSource::FromJson(text, "SOCoreSource.asset", error);
        if (!core) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(core);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SOCoreSourceParse)->Unit(benchmark::kMicrosecond);

void BM_SOCoreSourceLoadByAddress(benchmark::State& state) {
    Harness h;
    ContentStore::Initialize(ContentDir());
    SOCoreSource::RegisterAssetType();
    for (auto _ : state) {
        ContentHandle handle = ContentStore::LoadAssetAsync<SOCoreSource>("Assets/QR7740/SORes/SOassets/SOCoreSource.asset");
        handle.WaitForCompletion();  // worker read + decode, completed on this thread
        if (!handle.Result<SOCoreSource>()) state.SkipWithError(handle.OperationException().c_str());
        // Each iteration gives back the handle it took, so handles do not pile up however many
        // iterations run.
        ContentStore::Release(handle);
    }
    // The store is static and outlives this function, so it is reset before the next benchmark in
    // the process.
    ContentStore::Reset();
}
BENCHMARK(BM_SOCoreSourceLoadByAddress)->Unit(benchmark::kMicrosecond);

void BM_Instantiate30ObjectPrefab(benchmark::State& state) {
    Harness h;
    std::string error;
    // Parsed once, outside the loop: only instantiation is timed here, and BM_Parse30ObjectPrefab
    // times the parsing.
    auto prefab = PrefabAsset::Parse(ThirtyObjectPrefab(), "Car.prefab", error);
    if (!prefab) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        GameObject* car = prefab->Instantiate(nullptr);
        benchmark::DoNotOptimize(car);
        // Destroying the car and stepping a frame happen with the clock stopped, so cleanup does
        // not count and cars do not gather in the scene.
        state.PauseTiming();
        Destroy(car);
        h.Step();
        state.ResumeTiming();
    }
    // The 30 must match the objects ThirtyObjectPrefab makes: 1 root + 5 × (1 group + 4 parts) + 4
    // extras.
    state.SetItemsProcessed(int64_t(state.iterations()) * 30);
}
BENCHMARK(BM_Instantiate30ObjectPrefab)->Unit(benchmark::kMicrosecond);

void BM_Parse30ObjectPrefab(benchmark::State& state) {
    const std::string text = ThirtyObjectPrefab();
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(PrefabAsset::Parse(text, "Car.prefab", error));
}
BENCHMARK(BM_Parse30ObjectPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
