#include "KillTrials.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "ChildGame.h"
#include "data/Player_Data.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace nl::stress {

namespace {

namespace fs = std::filesystem;

struct Saved {
    bool readable = false;
    int level = 0;
    int coin = 0;
    std::string why;
};

Saved ReadRecord(const std::string& dataDir) {
    Saved s;
    for (const auto& e : fs::directory_iterator(dataDir))
        if (e.path().filename().string().find("corrupt") != std::string::npos) {
            s.why = "the store moved " + e.path().filename().string() + " aside";
            return s;
        }
    PrefStore::Open(dataDir);
    const bool durable = PrefStore::CurrentMode() == PrefStore::Mode::File;
    const bool has = PrefStore::HasKey("PLAYER");
    const std::string text = PrefStore::GetString("PLAYER");
    const bool backup = PrefStore::HasKey("PLAYER_corrupt");
    PrefStore::Close();
    if (!durable) {
        s.why = "prefs.db could not be opened";
        return s;
    }
    if (backup) {
        s.why = "the player record was damaged and kept aside";
        return s;
    }
    if (!has) {  // killed before the very first save: a new player
        s.readable = true;
        return s;
    }
    std::string error;
    auto p = Player_Data::FromText(text, error);
    if (!p) {
        s.why = "the player record cannot be read: " + error;
        return s;
    }
    s.readable = true;
    s.level = p->level;
    s.coin = p->coin;
    return s;
}

/// Whether `coins` gained with `levels` more levels can be the game's own commits: each finish
/// pays 70..100 together with its level step, the result screen's advert adds 250 at most once
/// per finish, and the nitro offer sells two charges for 200 at most once per race start.
bool Explained(int levels, int coins) {
    for (int adverts = 0; adverts <= levels; ++adverts)
        for (int buys = 0; buys <= levels + 1; ++buys) {
            const int rewards = coins - 250 * adverts + 200 * buys;
            if (rewards >= 70 * levels && rewards <= 100 * levels) return true;
        }
    return false;
}

}  // namespace

KillTally RunKillTrials(const std::string& game, const std::string& dataDir, int trials, uint32_t seed) {
    Log::SetEcho(false);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir);
    std::mt19937 random(seed);
    // Kills land anywhere from the start-up to a few races in.
    std::uniform_int_distribution<int> killAfterMs(5, 1500);
    KillTally tally;
    Saved before = ReadRecord(dataDir);
    for (int t = 0; t < trials; ++t) {
        ChildGame child;
        if (!child.Start(game, {"--seed", std::to_string(t + 1), "--data-dir", dataDir})) {
            std::fprintf(stderr, "stresstest: cannot start %s\n", game.c_str());
            ++tally.lost;
            break;
        }
        // Drain its output so it never blocks on a full pipe.
        std::thread drain([&child] {
            std::string line;
            while (child.ReadLine(line)) {
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        child.Kill();
        drain.join();

        const Saved after = ReadRecord(dataDir);
        const int levels = after.level - before.level;
        const int coins = after.coin - before.coin;
        if (!after.readable || levels < 0) {
            ++tally.lost;
            std::printf("trial %d: lost (%s)\n", t + 1, after.readable ? "level went backwards" : after.why.c_str());
        } else if (!Explained(levels, coins)) {
            // Each finish pays 70..100 coins together with one level step.
            ++tally.torn;
            std::printf("trial %d: torn: %d more levels but %d more coins\n", t + 1, levels, coins);
        } else if (levels == 0) {
            ++tally.rolledBack;
        } else {
            ++tally.ok;
        }
        if (after.readable) before = after;
    }
    std::printf("kill trials: %d; ok %d, rolled back %d, torn %d, lost %d; %d finishes paid in all\n", trials, tally.ok,
                tally.rolledBack, tally.torn, tally.lost, before.level);
    return tally;
}

}  // namespace nl::stress
