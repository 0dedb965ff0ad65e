#include "KillTrials.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "ChildGame.h"
#include "data/GarageUpgrade.h"
#include "data/Player_Data.h"
#include "data/SOCoreSource.h"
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
    Player_Data record;  ///< the whole record when readable (a new player's before the first save)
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
    s.record = *p;
    return s;
}

/// The game's configuration (the car table's upgrade prices).
std::shared_ptr<SOCoreSource> Configuration() {
    std::ifstream in(std::string(NL_CONTENT_DIR) + "/Assets/QR7740/SORes/SOassets/SOCoreSource.asset", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto core = SOCoreSource::FromJson(text, "SOCoreSource.asset", error);
    if (!core) std::fprintf(stderr, "stresstest: %s\n", error.c_str());
    return core;
}

/// The coins the garage took between two records: each upgrade step bought in between at its
/// price. A step's price depends only on its star level and its place on its track, so the order
/// of the purchases does not matter. -1 when the records cannot come one from the other.
int UpgradeSpend(const SOCoreSource* core, const Player_Data& before, const Player_Data& after) {
    auto own = [](const Player_Data& p) -> const CarUpAttribute* {
        for (const CarUpAttribute& c : p.ownCars)
            if (c.carID == p.yxCar) return &c;
        return nullptr;
    };
    const CarUpAttribute* a = own(before);
    const CarUpAttribute* b = own(after);
    const CarsExcelItem* car = core ? core->carsExcelData.GetExcelItem(after.yxCar) : nullptr;
    if (!a || !b) return 0;
    if (!car || before.yxCar != after.yxCar) return -1;
    const int last = std::max(0, car->upStar - 1);
    int spent = 0;
    for (int k = 0; k < 3; ++k) {
        // Positions (star level, step) from the one before to the one after; a finished car has
        // walked its last level to the end.
        const int endLv = b->isMax ? last : b->startLv;
        for (int lv = a->startLv; lv <= endLv; ++lv) {
            CarUpAttribute at;
            at.startLv = lv;
            const int from = lv == a->startLv ? (a->isMax ? GarageUpgrade::Steps(*car, at) : a->carValues[size_t(k)]) : 0;
            const int to = lv == endLv && !b->isMax ? b->carValues[size_t(k)] : GarageUpgrade::Steps(*car, at);
            for (int j = from; j < to; ++j) {
                at.carValues[size_t(k)] = j;
                spent += GarageUpgrade::Price(*car, at, k);
            }
        }
    }
    return spent;
}

/// Whether `coins` gained with `levels` more levels can be the game's own commits: each finish
/// pays 70..100 together with its level step, the result screen's advert adds 250 at most once
/// per finish, and the nitro offer sells two charges for 200 at most once per race start; the
/// garage's upgrade steps are given back first (`coins` counts what they cost).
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
    const std::shared_ptr<SOCoreSource> config = Configuration();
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
        const int spend = after.readable ? UpgradeSpend(config.get(), before.record, after.record) : 0;
        const int coins = after.coin - before.coin + std::max(0, spend);
        if (!after.readable || levels < 0) {
            ++tally.lost;
            std::printf("trial %d: lost (%s)\n", t + 1, after.readable ? "level went backwards" : after.why.c_str());
        } else if (spend < 0 || !Explained(levels, coins)) {
            // Each finish pays 70..100 coins together with one level step.
            ++tally.torn;
            std::printf("trial %d: torn: %d more levels but %d more coins (%d of them spent in the garage)\n", t + 1, levels,
                        after.coin - before.coin, spend);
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
