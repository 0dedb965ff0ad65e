// The race loop on six-car levels, as racesim and the headless game run it: a generated level
// scene, the player's car on the autopilot and five opponents, frames of exactly 1/60 s.
//
//  - SteadyRaceFrame: heap allocations per steady race frame (after the start and 5 s of racing,
//    no load; frames in which a car is reborn are left out), counted by a replaced global
//    operator new. The goal is 0. Also the cost of the frames, and apart the event frames (a race
//    sound, a camera shake, a progress milestone for analytics) and the rebirth frames.
//  - AnalyticsMilestone: heap allocations of one analytics event written to analytics.jsonl, as
//    a progress milestone is (the race frames run without a data folder). The goal is 0.
//  - RaceLoop: the loop cost per simulated second over a whole race and the real-time factor,
//    by the wall clock and by the thread's processor time (which a busy machine does not blur).
//
// Each runs with the render-only work skipped (headless, as racesim and --headless) and done
// (as with a window), so the figures before and after the saving come from the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>

#include <execinfo.h>
#include <unistd.h>

#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/RaceAutopilot.h"
#include "race/RaceSounds.h"
#include "race/RacerCamera.h"
#include "sdk/AnalyticsFile.h"
#include "sdk/AppConfig.h"
#include "sdk/AppConfigAsset.h"
#include "sdk/DemoSdk.h"
#include "session/RaceSession.h"
#include "world/RaceContent.h"

namespace {

std::atomic<long long> gAllocations{0};
// NL_ALLOC_TRACE=1: the call stack of every allocation in a measured frame goes to stderr, each
// frame's stacks followed by a line naming the frame (steady, event or rebirth).
std::atomic<bool> gTrace{false};

void Trace() {
    if (!gTrace.load(std::memory_order_relaxed)) return;
    gTrace = false;  // backtrace itself may allocate
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fprintf(stderr, "---- allocation\n");
    backtrace_symbols_fd(frames, n, 2);
    gTrace = true;
}

}  // namespace

// Counting allocator: every heap allocation of the program passes here. (GCC sees malloc behind
// new and free behind delete and would call them a mismatch; they are the pair here.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = std::max(std::size_t(a), sizeof(void*));
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace nl;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Processor time of this thread, s: on a shared machine the wall clock also counts the waits
// for a core, this does not.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

const RaceContent& Content() {
    static RaceContent content = [] {
        Log::SetEcho(false);
        Nimbo::AppConfigAsset channel;
        channel.CHANNEL = Nimbo::AppChannel::Test;
        Nimbo::AppConfig::SetAsset(channel);
        RaceContent c;
        std::string error;
        if (!c.Load(RaceContent::DefaultDir(), error)) std::abort();
        return c;
    }();
    return content;
}

bool Racing() { return GameManager::Instance()->currentState == IngameState::Ingame_Playing; }

// True while some car is dead or being reborn (those frames make and drop objects).
bool Rebirth(Game_SceneCtrl& c) {
    auto busy = [](CarRace* cr) { return cr && cr->carMover && (cr->carMover->isDead || cr->carMover->isRestart); };
    if (busy(c.player.get())) return true;
    for (auto& ai : c.ais)
        if (busy(ai.get())) return true;
    return false;
}

// args: level, headless (1) or with the render-only work (0)
void SteadyRaceFrame(benchmark::State& state) {
    const int level = int(state.range(0));
    long long allocations = 0, frames = 0, skipped = 0, allocFrames = 0;
    long long eventFrames = 0, eventAllocs = 0, eventMax = 0, rebirthAllocs = 0;
    // NL_ALLOC_TRACE=events traces the event frames instead of the steady ones.
    const char* traceWhat = std::getenv("NL_ALLOC_TRACE");
    const bool trace = traceWhat && std::string(traceWhat) != "events";
    const bool traceEvents = traceWhat && !trace;
    int sounds = 0;
    RaceSounds::playOnce = [&sounds](std::string_view) { ++sounds; };
    double seconds = 0, cpu = 0;
    for (auto _ : state) {
        Harness h;
        RaceSession session;
        session.headless = state.range(1) == 1;
        if (!session.Setup(Content(), level, 1, 0, RaceSession::GeneratedContentDir()) ||
            int(session.ctrl()->ais.size()) != 5) {
            state.SkipWithError("the level did not set up with six cars");
            return;
        }
        Game_SceneCtrl& c = *session.ctrl();
        RaceAutopilot pilot;
        pilot.plannedNitro = 1;
        c.GameStart();
        for (int i = 0; i < 300; ++i) {  // the start and the first seconds of racing
            pilot.Drive(c);
            Engine::Frame(kDt);
        }
        RacerCamera* camera = GameObject::FindObjectOfType<RacerCamera>();
        for (int i = 0; i < 1800 && Racing(); ++i) {  // 30 s of racing
            pilot.Drive(c);
            const int soundsBefore = sounds, progressBefore = GameStateData::LevelProgress;
            const bool shakingBefore = camera && camera->isShake;
            const bool rebirthBefore = Rebirth(c);
            const long long before = gAllocations.load();
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ThreadSeconds();
            gTrace = trace;
            Engine::Frame(kDt);
            gTrace = false;
            const double c1 = ThreadSeconds();
            const auto t1 = std::chrono::steady_clock::now();
            const long long n = gAllocations.load() - before;
            const bool event = sounds != soundsBefore || GameStateData::LevelProgress != progressBefore ||
                               (camera && camera->isShake && !shakingBefore);
            if (trace && n > 0)  // the stacks above belong to this frame
                std::fprintf(stderr, "---- frame %d (%s): %lld allocations\n", i,
                             Rebirth(c) || rebirthBefore ? "rebirth" : event ? "event" : "steady", n);
            if (Rebirth(c) || rebirthBefore) {
                ++skipped;
                rebirthAllocs += n;
                continue;
            }
            if (event) {
                ++eventFrames;
                eventAllocs += n;
                eventMax = std::max(eventMax, n);
                if (traceEvents && n > 0) {  // the frame again is not possible: name what happened
                    std::fprintf(stderr, "---- event frame %d: %lld allocations (sounds %d, progress %d, shake %d)\n", i,
                                 n, sounds - soundsBefore, GameStateData::LevelProgress, camera && camera->isShake);
                }
                continue;
            }
            ++frames;
            allocations += n;
            allocFrames += n > 0;
            seconds += std::chrono::duration<double>(t1 - t0).count();
            cpu += c1 - c0;
        }
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
    state.counters["frames_with_allocs"] = double(allocFrames);
    state.counters["frames"] = double(frames);
    state.counters["rebirth_frames"] = double(skipped);
    state.counters["allocs_per_rebirth_frame"] = skipped ? double(rebirthAllocs) / double(skipped) : 0;
    state.counters["event_frames"] = double(eventFrames);
    state.counters["allocs_per_event_frame"] = eventFrames ? double(eventAllocs) / double(eventFrames) : 0;
    state.counters["allocs_event_frame_max"] = double(eventMax);
    RaceSounds::playOnce = nullptr;
    state.counters["us_per_frame"] = frames ? seconds * 1e6 / double(frames) : 0;
    state.counters["cpu_us_per_frame"] = frames ? cpu * 1e6 / double(frames) : 0;
}
BENCHMARK(SteadyRaceFrame)->Args({13, 1})->Args({13, 0})->Args({20, 1})->Args({20, 0})->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Heap allocations of one analytics event as a race reports its progress milestones on the
// desktop channel: the SDK's bag filled anew and the line appended to analytics.jsonl. The goal
// is 0 (the race frames above run without a data folder, so this is where the file is counted).
void AnalyticsMilestone(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / ("nl_bench_analytics_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    Nimbo::AnalyticsFile::SetDataDir(dir);
    Nimbo::DemoSdk sdk;
    Nimbo::KVItems bag;
    long long events = 0, allocations = 0;
    int milestone = 25;
    for (auto _ : state) {
        const long long before = gAllocations.load();
        bag.Clear();
        bag.Set("id", 13LL);
        bag.Set("time", 2LL);
        bag.Set("level_node", std::string("level") + char('0' + milestone / 10) + char('0' + milestone % 10));
        sdk.Track("level", bag, Nimbo::EventLevel::Level_0);
        allocations += gAllocations.load() - before;
        ++events;
        milestone = milestone == 75 ? 25 : milestone + 25;
    }
    Nimbo::AnalyticsFile::SetDataDir("");
    std::filesystem::remove_all(dir);
    state.counters["allocs_per_event"] = events ? double(allocations) / double(events) : 0;
}
BENCHMARK(AnalyticsMilestone)->Iterations(2000);

// args: level, headless (1) or with the render-only work (0)
void RaceLoop(benchmark::State& state) {
    const int level = int(state.range(0));
    double sim = 0, loop = 0, cpu = 0;
    for (auto _ : state) {
        Harness h;
        RaceSession session;
        session.headless = state.range(1) == 1;
        if (!session.Setup(Content(), level, 1, 0, RaceSession::GeneratedContentDir())) {
            state.SkipWithError("the level did not set up");
            return;
        }
        const double c0 = ThreadSeconds();
        const RaceSession::Result r = session.Run(180, 0);
        cpu += ThreadSeconds() - c0;
        sim += r.sim_seconds;
        loop += r.wall_seconds;
    }
    state.counters["loop_ms_per_sim_s"] = sim > 0 ? loop * 1e3 / sim : 0;
    state.counters["realtime_x"] = loop > 0 ? sim / loop : 0;
    state.counters["cpu_ms_per_sim_s"] = sim > 0 ? cpu * 1e3 / sim : 0;
    state.counters["realtime_x_cpu"] = cpu > 0 ? sim / cpu : 0;
}
BENCHMARK(RaceLoop)->Args({13, 1})->Args({13, 0})->Args({17, 1})->Args({17, 0})->Args({20, 1})->Args({20, 0})
    ->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
