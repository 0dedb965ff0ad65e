/*
 * Plays a list of races, in this process or in forked workers, and condenses the outcomes into
 * figures per level and JSON lines. For several jobs the parent maps a shared block with a counter
 * and one slot per task, then forks. Each worker draws the next number from the counter, plays
 * that race and fills the task's slot, marking it done last. The parent waits for the workers and
 * copies the finished slots out by task index, so the order of play does not show in the results.
 * Summarise and Json work on those outcomes alone.
 */
#include "RaceSweep.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <new>
#include <thread>
#include <type_traits>

#include <sched.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nl {

namespace {

// The outcomes travel from the worker processes in shared memory, as they are.
static_assert(std::is_trivially_copyable_v<RaceSweep::Task>);
// A member such as a string would hold a pointer into the worker's own memory, which means nothing
// to the parent.
static_assert(std::is_trivially_copyable_v<RaceSession::Result>);

// The worker fills setUp and result before it sets state to 2, and the parent reads them only at
// 2. A worker that dies during a race leaves its slot at 1.
struct Slot {
    std::atomic<int> state;  // 0 waiting, 1 taken, 2 done
    bool setUp;
    RaceSession::Result result;
};

// The shared block: the counter of races handed out, then one slot per task.
constexpr size_t kSlotsAt = (sizeof(std::atomic<int>) + alignof(Slot) - 1) / alignof(Slot) * alignof(Slot);

// Longer races first (the later levels), so that no worker is left with a long one at the end.
std::vector<size_t> Schedule(const std::vector<RaceSweep::Task>& tasks) {
    std::vector<size_t> order(tasks.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices, not tasks: levels 1, 3, 2 give the order 1, 2, 0. The stable sort keeps races
    // of the same level in task order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return tasks[a].level > tasks[b].level; });
    return order;
}

}  // namespace

int RaceSweep::UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // If the mask cannot be read, the hardware count is used instead. That one may be 0 when
    // unknown, hence the lower bound of 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<RaceSweep::Task> RaceSweep::Tasks(const std::vector<int>& levels, uint32_t firstSeed, uint32_t lastSeed) {
    std::vector<Task> tasks;
    // Levels 2 and 5 with seeds 1 to 2 give (2,1), (2,2), (5,1), (5,2). The seed counter has 64
    // bits because a 32-bit one would wrap to 0 after a lastSeed of 4294967295 and the loop would
    // not end.
    for (int level : levels)
        for (uint64_t s = firstSeed; s <= lastSeed; ++s) tasks.push_back({level, uint32_t(s)});
    return tasks;
}

bool RaceSweep::Run(const std::vector<Task>& tasks, int jobs, const RunOne& run, std::vector<Outcome>& out,
                    std::string& error) {
    out.assign(tasks.size(), Outcome{});
    // Eight jobs for three tasks become three. An empty list gives one job, so it takes the branch
    // below and maps no memory.
    jobs = std::max(1, std::min(jobs, int(tasks.size())));
    if (jobs == 1) {
        for (size_t i = 0; i < tasks.size(); ++i) out[i] = run(tasks[i]);
        return true;
    }
    // The slots start at the first multiple of their alignment after the counter: for a 4-byte
    // counter and an alignment of 8, (4 + 7) / 8 * 8 = 8.
    const size_t bytes = kSlotsAt + sizeof(Slot) * tasks.size();
    // MAP_SHARED lets the parent see what the workers write; with a private mapping each process
    // would change its own copy.
    void* mem = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) {
        error = std::string("no shared memory for the workers: ") + std::strerror(errno);
        return false;
    }
    auto* next = new (mem) std::atomic<int>(0);
    auto* slots = reinterpret_cast<Slot*>(static_cast<char*>(mem) + kSlotsAt);
    // The slots are constructed before the first fork, so each worker finds them ready and in
    // state 0.
    for (size_t i = 0; i < tasks.size(); ++i) new (&slots[i]) Slot{};
    const std::vector<size_t> order = Schedule(tasks);

    // Text still buffered here would be copied into every worker and printed again by the worker's
    // own flush.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<pid_t> workers;
    for (int j = 0; j < jobs; ++j) {
        const pid_t pid = fork();
        if (pid < 0) {
            error = std::string("cannot start a worker: ") + std::strerror(errno);
            // Workers already started go on and can play the whole list. They are still waited for
            // below, but the error makes Run return false.
            break;
        }
        if (pid == 0) {
            // A worker: races until the list is worked off, each in a fresh engine.
            for (;;) {
                // The atomic step gives each number to one worker only. With 3 races and 2
                // workers, 0 to 2 are played, and 3 and 4 tell the workers to stop.
                const int k = next->fetch_add(1);
                if (k >= int(order.size())) break;
                Slot& slot = slots[order[size_t(k)]];
                slot.state.store(1);
                const Outcome o = run(tasks[order[size_t(k)]]);
                slot.setUp = o.setUp;
                slot.result = o.result;
                slot.state.store(2);
            }
            std::fflush(stdout);
            std::fflush(stderr);
            // _exit skips the exit handlers and static destructors inherited from the parent. It
            // does not flush stdio either, hence the two calls above.
            _exit(0);
        }
        workers.push_back(pid);
    }
    bool ok = error.empty();
    for (pid_t pid : workers) {
        int status = 0;
        // A signal or a non-zero exit code counts as a death. The loop continues, so the remaining
        // workers are waited for too.
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ok = false;
            if (error.empty()) error = "a worker process died";
        }
    }
    int missing = 0;
    for (size_t i = 0; i < tasks.size(); ++i) {
        // The task is filled in from the parent's list, even for a race that was not played,
        // because workers send back only setUp and the result.
        out[i].task = tasks[i];
        if (slots[i].state.load() != 2) {
            ++missing;
            continue;
        }
        out[i].setUp = slots[i].setUp;
        out[i].result = slots[i].result;
    }
    munmap(mem, bytes);
    if (missing) {
        ok = false;
        // Adds to an earlier error instead of replacing it: "a worker process died; 2 races were
        // not played".
        error += (error.empty() ? "" : "; ") + std::to_string(missing) + " races were not played";
    }
    return ok;
}

std::vector<RaceSweep::Summary> RaceSweep::Summarise(const std::vector<Outcome>& outcomes) {
    std::vector<Summary> out;
    // Runs parallel to out: times[i] holds the finish times for out[i], so both grow together.
    std::vector<std::vector<double>> times;
    for (const Outcome& o : outcomes) {
        auto it = std::find_if(out.begin(), out.end(), [&](const Summary& s) { return s.level == o.task.level; });
        if (it == out.end()) {
            out.push_back(Summary{});
            out.back().level = o.task.level;
            times.emplace_back();
            it = out.end() - 1;
        }
        Summary& s = *it;
        std::vector<double>& t = times[size_t(it - out.begin())];
        const RaceSession::Result& r = o.result;
        // A race that could not be set up counts as a run as well, which lowers the finish rate.
        ++s.runs;
        s.rebirths += r.rebirths;
        s.rebirthsMax = std::max(s.rebirthsMax, r.rebirths);
        s.deaths += r.deaths;
        const RaceWatch::Figures& f = r.playtest;
        // The first race that enters a loop sets the minimum, as comparing with the initial 0
        // would keep it at 0. This has to come before loopsEntered is increased: races with no
        // loop, 80 and 65 km/h give 0, 80, 65.
        if (f.loopsEntered > 0)
            s.loopSpeedMin = s.loopsEntered == 0 ? f.loopSpeedMin : std::min(s.loopSpeedMin, f.loopSpeedMin);
        s.loopsEntered += f.loopsEntered;
        s.loopsCompleted += f.loopsCompleted;
        s.falls += f.falls;
        s.fallSecondsMax = std::max(s.fallSecondsMax, f.fallSecondsMax);
        s.offRoadSecondsMax = std::max(s.offRoadSecondsMax, f.offRoadSecondsMax);
        s.shoves += f.shoves;
        s.contacts += f.contacts;
        // From here on only finished races count; the figures above include the others.
        if (!o.setUp || !r.finished) continue;
        if (f.hudPlace != r.place || f.crossingPlace != r.place) ++s.placeMismatches;
        ++s.finished;
        // finished has just been increased, so 1 marks the first finish, whose place replaces the
        // initial 0.
        s.placeMin = s.finished == 1 ? r.place : std::min(s.placeMin, r.place);
        s.placeMax = std::max(s.placeMax, r.place);
        // Holds the sum of the places until the final loop divides it by the finishes.
        s.placeMean += r.place;
        if (r.place >= 1) {
            // The list grows to the worst place seen: a third place on an empty list makes it 0,
            // 0, 1.
            if (int(s.places.size()) < r.place) s.places.resize(size_t(r.place), 0);
            ++s.places[size_t(r.place - 1)];
        }
        t.push_back(r.sim_seconds);
    }
    for (size_t i = 0; i < out.size(); ++i) {
        Summary& s = out[i];
        std::vector<double>& t = times[i];
        if (s.finished) s.placeMean /= s.finished;
        // A level without a finish keeps its times at 0.
        if (t.empty()) continue;
        std::sort(t.begin(), t.end());
        s.timeMin = t.front();
        s.timeMax = t.back();
        // An even count takes the mean of the two middle times: 60, 62, 70, 90 gives 66, while 60,
        // 62, 70 gives 62.
        s.timeMedian = t.size() % 2 ? t[t.size() / 2] : 0.5 * (t[t.size() / 2 - 1] + t[t.size() / 2]);
    }
    return out;
}

std::string RaceSweep::Json(const Outcome& o, bool withSeed) {
    const RaceSession::Result& r = o.result;
    char seed[32] = "";
    // Without the seed this text stays empty, and the %s in the line below adds nothing.
    if (withSeed) std::snprintf(seed, sizeof seed, "\"seed\": %u, ", o.task.seed);
    char line[512];
    std::snprintf(line, sizeof line,
                  "{\"level\": %d, %s\"finished\": %s, \"place\": %d, \"sim_seconds\": %.3f, \"frames\": %d, "
                  "\"deaths\": %d, \"rebirths\": %d, \"opponents\": %d, \"opponents_finished\": %d}",
                  o.task.level, seed, r.finished ? "true" : "false", r.place, r.sim_seconds, r.frames, r.deaths,
                  r.rebirths, r.opponents, r.opponents_finished);
    std::string out = line;
    {
        const RaceWatch::Figures& f = r.playtest;
        char notes[512];
        std::snprintf(notes, sizeof notes,
                      ", \"hud_place\": %d, \"crossing_place\": %d, \"loops_entered\": %d, \"loops_completed\": %d, \"loop_kmh_min\": %.1f, "
                      "\"loop_exit_kmh_min\": %.1f, \"falls\": %d, \"fall_s_max\": %.2f, \"off_road_s_max\": %.2f, "
                      "\"contacts\": %d, \"shoves\": %d, \"shove_m_max\": %.2f}",
                      f.hudPlace, f.crossingPlace, f.loopsEntered, f.loopsCompleted, f.loopSpeedMin, f.loopExitSpeedMin, f.falls,
                      f.fallSecondsMax, f.offRoadSecondsMax, f.contacts, f.shoves, f.shoveMaxM);
        // Drops the closing brace so that the notes continue the same object; they bring a closing
        // brace of their own.
        out.pop_back();
        out += notes;
    }
    // Levels with hover racers add them; the lines of other levels stay as they were.
    if (r.hoverCount > 0) {
        // The brace is removed once more to append the array, and "]}" closes both.
        out.pop_back();
        out += ", \"hovers\": [";
        for (int i = 0; i < r.hoverCount; ++i) {
            const auto& hv = r.hovers[size_t(i)];
            char h[256];
            // "resets" is the sum of falls and crashes, so 1 fall and 2 crashes print as 3.
            std::snprintf(h, sizeof h,
                          "%s{\"finished\": %s, \"time\": %.3f, \"rank\": %d, \"resets\": %d, \"falls\": %d, "
                          "\"crashes\": %d, \"below_m\": %.2f, \"end_below_road\": %s, \"end_off_route_m\": %.2f}",
                          i ? ", " : "", hv.finished ? "true" : "false", hv.time, hv.rank, hv.falls + hv.crashes, hv.falls,
                          hv.crashes, hv.belowRoad, hv.endBelowRoad ? "true" : "false", hv.endOffRoute);
            out += h;
        }
        out += "]}";
    }
    return out;
}

std::string RaceSweep::Json(const Summary& s) {
    std::string places;
    // Finishes of 4, 0 and 1 become "4, 0, 1", which the line below puts between brackets.
    for (size_t i = 0; i < s.places.size(); ++i) places += (i ? ", " : "") + std::to_string(s.places[i]);
    char line[1024];
    // The rate is a fraction, 0.750 for 3 finishes in 4 runs, and 0 without runs rather than a
    // division by zero.
    std::snprintf(line, sizeof line,
                  "{\"summary\": %d, \"runs\": %d, \"finish_rate\": %.3f, \"place_min\": %d, \"place_max\": %d, "
                  "\"place_mean\": %.2f, \"places\": [%s], \"time_min\": %.3f, \"time_median\": %.3f, "
                  "\"time_max\": %.3f, \"rebirths\": %d, \"rebirths_max\": %d, \"deaths\": %d, "
                  "\"loops_entered\": %d, \"loops_completed\": %d, \"loop_kmh_min\": %.1f, \"falls\": %d, "
                  "\"fall_s_max\": %.2f, \"off_road_s_max\": %.2f, \"contacts\": %d, \"shoves\": %d, \"place_mismatches\": %d}",
                  s.level, s.runs, s.runs ? double(s.finished) / s.runs : 0.0, s.placeMin, s.placeMax, s.placeMean,
                  places.c_str(), s.timeMin, s.timeMedian, s.timeMax, s.rebirths, s.rebirthsMax, s.deaths,
                  s.loopsEntered, s.loopsCompleted, s.loopSpeedMin, s.falls, s.fallSecondsMax, s.offRoadSecondsMax, s.contacts, s.shoves,
                  s.placeMismatches);
    return line;
}

}  // namespace nl
