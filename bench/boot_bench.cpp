// Boot to the first level active, as a player waits for it: the real game executable started
// headless on a fresh data folder, timed from the start of the process until analytics.jsonl
// holds the boot's "load_end" report (the moment the level scene is activated), then stopped.
//
//   answering   remote_config.json in the data folder: the desktop host answers at once
//   absent      no remote config: the boot waits for the SDK's 8 s time-out
//
// Counters: load_time is the game's own figure (engine time from the game manager's boot to the
// activation); scripted_min is what the boot queue cannot go below (0.5 s of scripted progress +
// 0.25 s after the atlases; 8 s when the remote config never answers); overhead = wall − scripted_min.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The "load_time" of the load_end line, or a negative value while there is none.
double LoadEnd(const fs::path& analytics) {
    std::ifstream in(analytics);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find("\"load_time\":");
        if (line.find("\"load_end\"") != std::string::npos && at != std::string::npos)
            return std::stod(line.substr(at + 12));
    }
    return -1;
}

void Boot(benchmark::State& state, bool answering) {
    const fs::path root = fs::temp_directory_path() / ("nl_boot_bench_" + std::to_string(getpid()));
    double wallSum = 0, loadSum = 0;
    int runs = 0;
    for (auto _ : state) {
        const fs::path data = root / std::to_string(runs);
        fs::remove_all(data);
        fs::create_directories(data);
        if (answering) fs::copy_file(NL_REMOTE_CONFIG_EXAMPLE, data / "remote_config.json");
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            const std::string dataArg = data.string();
            execl(NL_GAME_EXE, NL_GAME_EXE, "--headless", "--data-dir", dataArg.c_str(), nullptr);
            _exit(127);
        }
        double loadTime = -1;
        while ((loadTime = LoadEnd(data / "analytics.jsonl")) < 0) {
            if (waitpid(child, nullptr, WNOHANG) == child) {
                state.SkipWithError("the game stopped before the first level was active");
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        state.SetIterationTime(wall);
        wallSum += wall;
        loadSum += loadTime;
        ++runs;
    }
    fs::remove_all(root);
    const double scripted = answering ? 0.75 : 8.0;
    state.counters["load_time_s"] = loadSum / runs;
    state.counters["scripted_min_s"] = scripted;
    state.counters["overhead_s"] = wallSum / runs - scripted;
}

void BM_BootRemoteConfigAnswering(benchmark::State& state) { Boot(state, true); }
void BM_BootRemoteConfigAbsent(benchmark::State& state) { Boot(state, false); }

BENCHMARK(BM_BootRemoteConfigAnswering)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BootRemoteConfigAbsent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
