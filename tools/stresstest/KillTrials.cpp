#include "KillTrials.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "ChildGame.h"
#include "data/Player_Data.h"
#include "platform/core/Log.h"
#include "platform/prefs/CommitJournal.h"
#include "platform/prefs/PrefStore.h"

namespace nl::stress {

namespace {

namespace fs = std::filesystem;

// The saved records a trial is judged by.
constexpr const char* kKeys[] = {"PLAYER", "COMMON"};

// A key's value as the store holds it ("t:" text or "i:" integer), absent as nullopt.
using Records = std::map<std::string, std::optional<std::string>>;

struct Loaded {
    Records records;
    std::string unreadable;  // why the store or the player record cannot be read; empty when fine
};

Loaded Load(const std::string& dataDir) {
    Loaded l;
    for (const auto& e : fs::directory_iterator(dataDir))
        if (e.path().filename().string().find("corrupt") != std::string::npos) {
            l.unreadable = "the store moved " + e.path().filename().string() + " aside";
            return l;
        }
    PrefStore::Open(dataDir);
    const bool durable = PrefStore::CurrentMode() == PrefStore::Mode::File;
    for (const char* key : kKeys) {
        std::optional<std::string> v;
        if (PrefStore::HasKey(key)) {
            const std::string text = PrefStore::GetString(key, "\x01");
            v = text == "\x01" ? "i:" + std::to_string(PrefStore::GetInt(key)) : "t:" + text;
        }
        l.records[key] = v;
    }
    PrefStore::Close();
    if (!durable) {
        l.unreadable = "prefs.db could not be opened";
    } else if (const auto& p = l.records["PLAYER"]; p && p->starts_with("t:")) {
        std::string error;
        if (!Player_Data::FromText(p->substr(2), error)) l.unreadable = "the player record cannot be read: " + error;
    }
    return l;
}

// The records after `commit`, applied to `r`.
Records Apply(Records r, const CommitJournal::Commit& commit) {
    using Kind = CommitJournal::Change::Kind;
    for (const auto& c : commit.changes) {
        if (c.kind == Kind::DeleteAll) {
            for (auto& [key, value] : r) value.reset();
            continue;
        }
        auto it = r.find(c.key);
        if (it == r.end()) continue;
        if (c.kind == Kind::Delete) it->second.reset();
        else if (c.kind == Kind::SetInt) it->second = "i:" + std::to_string(c.number);
        else it->second = "t:" + c.text;
    }
    return r;
}

std::string Describe(const std::optional<std::string>& v) {
    if (!v) return "absent";
    return v->size() > 80 ? v->substr(0, 80) + "…" : *v;
}

// Wall time of the start-up and two races of an uninterrupted game on a data folder of its own
// (at least 3 s, which on a fresh folder covers a finish of the longer levels too).
int TwoRacesMs(const std::string& game, const std::string& dataDir) {
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    const auto start = std::chrono::steady_clock::now();
    ChildGame child;
    if (child.Start(game, {"--seed", "1", "--races", "2", "--data-dir", dataDir})) {
        std::string line;
        while (child.ReadLine(line)) {
        }
        child.Wait();
    }
    fs::remove_all(dataDir, ec);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return std::max(3000, int(ms));
}

}  // namespace

KillTally RunKillTrials(const std::string& game, const std::string& dataDir, int trials, uint32_t seed) {
    Log::SetEcho(false);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir);
    const std::string journal = dataDir + ".journal";
    std::mt19937 random(seed);
    // Kills land anywhere from the start-up to two races in, timed on this machine as it is now.
    const int twoRacesMs = TwoRacesMs(game, dataDir + ".pace");
    std::printf("kill trials: two races take %d ms here; kills land from 5 ms to then\n", twoRacesMs);
    std::uniform_int_distribution<int> killAfterMs(5, twoRacesMs);
    KillTally tally;
    int cutCommits = 0, finishes = 0;
    Loaded before = Load(dataDir);
    for (int t = 0; t < trials; ++t) {
        fs::remove(journal, ec);
        ChildGame child;
        if (!child.Start(game, {"--seed", std::to_string(t + 1), "--data-dir", dataDir, "--commit-journal", journal})) {
            std::fprintf(stderr, "stresstest: cannot start %s\n", game.c_str());
            ++tally.lost;
            break;
        }
        // Drain its output so it never blocks on a full pipe; count the finishes it reports.
        std::thread drain([&child, &finishes] {
            std::string line;
            while (child.ReadLine(line))
                if (line.find("race finished:") != std::string::npos) ++finishes;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        child.Kill();
        drain.join();

        // What the game says it committed, from the records it started on.
        int cut = 0;
        const std::vector<CommitJournal::Commit> commits = CommitJournal::Read(journal, &cut);
        tally.commits += int(commits.size());
        std::vector<Records> states{before.records};
        for (const auto& c : commits) states.push_back(Apply(states.back(), c));
        const bool lastLanded = commits.empty() || commits.back().landed;
        if (!lastLanded) ++cutCommits;

        const Loaded after = Load(dataDir);
        const size_t n = commits.size();
        if (!after.unreadable.empty()) {
            ++tally.lost;
            std::printf("trial %d: lost (%s)\n", t + 1, after.unreadable.c_str());
        } else if (after.records == states[n]) {
            ++tally.ok;
        } else if (n > 0 && after.records == states[n - 1]) {
            if (lastLanded) {
                ++tally.lost;
                std::printf("trial %d: lost: commit %llu had landed, the record is as before it\n", t + 1,
                            static_cast<unsigned long long>(commits.back().seq));
            } else {
                ++tally.rolledBack;
            }
        } else {
            ++tally.torn;
            std::printf("trial %d: torn: after %zu commits the record matches none of them\n", t + 1, n);
            for (const auto& [key, value] : after.records)
                if (value != states[n][key])
                    std::printf("  %s: loaded %s, last commit %s\n", key.c_str(), Describe(value).c_str(),
                                Describe(states[n][key]).c_str());
        }
        if (after.unreadable.empty()) before = after;
    }
    fs::remove(journal, ec);
    std::printf("kill trials: %d; ok %d, rolled back %d, torn %d, lost %d; %d commits journaled, %d cut by the kill, "
                "%d races finished\n",
                trials, tally.ok, tally.rolledBack, tally.torn, tally.lost, tally.commits, cutCommits, finishes);
    return tally;
}

}  // namespace nl::stress
