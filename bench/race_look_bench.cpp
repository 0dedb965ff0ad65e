// Frame time of a real race at 540×960: the densest themed level (the one with the most scenery
// triangles), six cars racing (the player's car on the throttle, five opponents), the race camera
// following, per quality preset (0 low, 1 medium, 2 high with shadows). Each preset runs twice in
// the same process: /look:0 is the race as it looked before (the bare road, BareLook), /look:1
// the themed world. Counters: median and 95th-percentile frame time in ms around engine frame +
// render + present (glFinish included, so software GL is fully counted), the processor time of a
// frame over all threads (cpu_ms), draw calls, triangles.
// Also the resident memory after the race's frames (rss_mib) and the process's peak (peak_mib).
// `--gles` runs it on an OpenGL ES 3.0 context (the phones' renderer path); `--frame-log FILE`
// appends every measured frame's wall, submit and finish times to FILE; `--screenshot-dir DIR`
// saves the last measured frame of each run there; `--level N` races level N instead.
// Run it under a display, e.g.:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/ci/bench/race_look_bench

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "frame/MPI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "race/Game_SceneCtrl.h"
#include "race/InputControl.h"
#include "sdk/AppConfig.h"
#include "session/BareLook.h"
#include "session/RaceSession.h"
#include "world/LevelBuilder.h"
#include "world/RaceContent.h"

using namespace nl;

namespace {

constexpr int kW = 540, kH = 960;
bool gGles = false;  // --gles
std::string gFrameLog;  // --frame-log FILE: every measured frame's times, one line each
std::string gShotDir;   // --screenshot-dir DIR: the last measured frame of each run as a PNG
int gLevel = 0;         // --level N: race this level instead of the densest

// A "VmRSS" / "VmHWM" line of /proc/self/status, MiB (0 where there is none).
double StatusMiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atof(line.c_str() + n + 1) / 1024.0;
    return 0;
}

// Processor time of the whole process (the software rasterizer's threads included), s: the work a
// frame costs, which the load of a shared machine changes far less than the frame's wall time.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Scenery triangles of a level built from its recipe.
long SceneryTriangles(const TrackRecipe& r) {
    Harness h;
    GameObject* root = LevelBuilder::Build(r);
    long n = 0;
    for (MeshRenderer* m : root->GetComponentsInChildren<MeshRenderer>()) n += m->mesh ? m->mesh->triangleCount() : 0;
    return n;
}

// The densest level of the ones with six cars (five opponents).
int DensestLevel(const RaceContent& content) {
    int best = 0;
    long most = -1;
    for (const TrackRecipe& r : content.levels) {
        if (r.opponents.size() < 5) continue;
        const long n = SceneryTriangles(r);
        if (n > most) {
            most = n;
            best = r.level;
        }
    }
    return best;
}

void BM_RaceLook(benchmark::State& state) {
    static bool open = DesktopWindow::Open(DesktopWindow::Options{kW, kH, "Nitro Loop bench", false, false, false, gGles});
    if (!open) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Log::SetEcho(false);
    static RaceContent content;
    static int level = 0;
    if (level == 0) {
        std::string error;
        if (!content.Load(RaceContent::DefaultDir(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        level = gLevel > 0 ? gLevel : DensestLevel(content);
    }
    Nimbo::AppConfigAsset channel;
    channel.CHANNEL = Nimbo::AppChannel::Test;
    Nimbo::AppConfig::SetAsset(channel);
    Harness h;
    MPI::Instance().Clear();
    DeviceInfo::SetQualityLevel(int(state.range(0)));
    DeviceInfo::SetVSyncCount(0);
    DeviceInfo::SetScreenSize(kW, kH);
    RaceSession session;
    session.headless = false;  // drawn, as the game: scenery, particles and camera smoothing
    if (!session.Setup(content, level, 7)) {
        state.SkipWithError("the race did not set up");
        return;
    }
    Game_SceneCtrl* ctrl = session.ctrl();
    if (state.range(1) == 0) BareLook::Apply(*ctrl);
    ctrl->GameStart();
    // Where a frame's wall time goes: the engine's frame (game, physics, camera), the renderer
    // handing the scene to GL (for software GL this is also where vertices are shaded and
    // triangles binned), and the wait for the picture (rasterising and shading the pixels).
    double engineS = 0, submitS = 0, finishS = 0;
    double lastSubmit = 0, lastFinish = 0;
    auto frame = [&] {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        InputControl::Instance()->Throttle();
        Engine::Frame(1.0f / 60.0f);
        const auto t1 = Clock::now();
        Renderer::RenderFrame(kW, kH);
        const auto t2 = Clock::now();
        DesktopWindow::Present();
        glFinish();
        const auto t3 = Clock::now();
        engineS += std::chrono::duration<double>(t1 - t0).count();
        lastSubmit = std::chrono::duration<double>(t2 - t1).count();
        lastFinish = std::chrono::duration<double>(t3 - t2).count();
        submitS += lastSubmit;
        finishS += lastFinish;
    };
    for (int i = 0; i < 60; ++i) frame();  // warm up: GPU objects upload, the field spreads out
    std::vector<double> ms;
    std::ofstream frameLog;
    if (!gFrameLog.empty()) {
        frameLog.open(gFrameLog, std::ios::app);
        frameLog << "# preset " << state.range(0) << " look " << state.range(1) << (gGles ? " gles" : " gl") << "\nframe,ms,submit_ms,finish_ms\n";
    }
    engineS = submitS = finishS = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        ms.push_back(elapsed * 1000.0);
        if (frameLog) frameLog << ms.size() << ',' << elapsed * 1000.0 << ',' << lastSubmit * 1000.0 << ',' << lastFinish * 1000.0 << '\n';
    }
    if (!gShotDir.empty()) {
        const char* names[] = {"low", "medium", "high"};
        Renderer::Screenshot(gShotDir + "/level" + std::to_string(level) + "_" + names[std::clamp(int(state.range(0)), 0, 2)] +
                                 (state.range(1) == 0 ? "_bare" : "") + (gGles ? "_gles" : "") + ".png",
                             kW, kH);
    }
    const double frames = double(std::max<size_t>(1, ms.size()));
    const double cpuPerFrame = (ProcessCpuSeconds() - cpuStart) / frames;
    const double engineMs = engineS * 1000.0 / frames, submitMs = submitS * 1000.0 / frames, finishMs = finishS * 1000.0 / frames;
    // One more frame under the pipeline's statistics (where the context has them): the work the
    // load of the machine does not change.
    constexpr GLenum kStats[] = {GL_SAMPLES_PASSED, GL_VERTEX_SHADER_INVOCATIONS_ARB, GL_CLIPPING_OUTPUT_PRIMITIVES_ARB,
                                 GL_FRAGMENT_SHADER_INVOCATIONS_ARB};
    constexpr const char* kStatNames[] = {"depth_passed", "vertices", "rasterised_tris", "fragments"};
    constexpr int kQueries = 4;
    GLuint queries[kQueries] = {0, 0, 0, 0};
    const bool pipelineStats = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    if (pipelineStats) {
        glGenQueries(kQueries, queries);
        for (int i = 0; i < kQueries; ++i) glBeginQuery(kStats[i], queries[i]);
    }
    frame();
    if (pipelineStats) {
        for (int i = 0; i < kQueries; ++i) {
            glEndQuery(kStats[i]);
            GLuint64 value = 0;
            glGetQueryObjectui64v(queries[i], GL_QUERY_RESULT, &value);
            state.counters[kStatNames[i]] = double(value);
        }
        glDeleteQueries(kQueries, queries);
    }
    long triangles = 0;
    for (MeshRenderer* m : MeshRenderer::All()) triangles += m->mesh ? m->mesh->triangleCount() : 0;
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        state.counters["draw_calls"] = Renderer::stats().drawCalls;
        state.counters["triangles"] = double(triangles);
        state.counters["drawn_tris"] = Renderer::stats().triangles;
        state.counters["level"] = level;
        state.counters["cpu_ms"] = cpuPerFrame * 1000.0;
        state.counters["engine_ms"] = engineMs;
        state.counters["submit_ms"] = submitMs;
        state.counters["finish_ms"] = finishMs;
        state.counters["rss_mib"] = StatusMiB("VmRSS");
        state.counters["peak_mib"] = StatusMiB("VmHWM");
        state.counters["gles"] = gGles ? 1 : 0;
    }
    MPI::Instance().Clear();
    Game_SceneCtrl::carLoader = nullptr;
    DeviceInfo::ResetOverrides();
    RenderSettings::Reset();
}
BENCHMARK(BM_RaceLook)
    ->ArgNames({"preset", "look"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gles") == 0) gGles = true;
        else if (std::strcmp(argv[i], "--frame-log") == 0 && i + 1 < argc) gFrameLog = argv[++i];
        else if (std::strcmp(argv[i], "--screenshot-dir") == 0 && i + 1 < argc) gShotDir = argv[++i];
        else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) gLevel = std::atoi(argv[++i]);
        else argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
