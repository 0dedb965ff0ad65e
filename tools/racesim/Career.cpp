/*
 * Simulates a career on a single Player_Data record that Career::Run carries from race to race.
 * Each turn races the record's level in a new engine, pays coins and moves the level on after a
 * finish, then spends the coins on upgrades, so the next race starts from the changed record. The
 * garage rules and the figures read the configuration found in ExcelMgr::soCore once a race has
 * been set up, which is why the race comes first in a turn. Afterwards chosen levels can be raced
 * twice each, with a new player and with the final record, and the Json functions turn both kinds
 * of result into text lines.
 */
#include "Career.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "data/ExcelMgr.h"
#include "data/GarageUpgrade.h"
#include "frame/M_Operation.h"
#include "platform/headless/Harness.h"
#include "session/RaceSession.h"
#include "ui/race/SettlementView.h"

namespace nl {

namespace {

// With adverts on, a finished race brings this twice, once with the place reward and once in the
// garage, so 500 coins; an unfinished one brings 250.
constexpr int kAdvertCoins = 250;

/// The figures the player's car takes at race start from the car line's row and the upgrades.
std::array<int, 3> Figures(const SOCoreSource& core, const Player_Data& p) {
    const CarsExcelItem* row = core.carsExcelData.GetExcelItem(p.yxCar);
    const CarUpAttribute* own = nullptr;
    for (const auto& c : p.ownCars)
        if (c.carID == p.yxCar) own = &c;
    // A car without a row gives three zeros. A car that has a row but is not owned keeps the row's
    // figures, as its steps count as 0.
    if (!row) return {};
    std::array<int, 3> base{row->control, row->maxSpeed, row->acceleration};
    // Index k means control, top speed, acceleration in the order of base. A base of 100 with 4
    // steps bought in total and a gain of 3 per step gives 112.
    for (int k = 0; k < 3; ++k) base[size_t(k)] += (own ? own->expLvs[size_t(k)] : 0) * GarageUpgrade::Gain(core.gameTotal_SO, k);
    // Control is held between 0 and its limit and top speed has an upper limit only; acceleration
    // is left uncapped.
    base[0] = std::clamp(base[0], 0, int(core.gameTotal_SO.control_limit));
    base[1] = std::min(base[1], int(core.gameTotal_SO.maxspeed_limit));
    return base;
}

// result holds a race only when ok is true; otherwise it keeps its defaults.
struct Raced {
    bool ok = false;
    RaceSession::Result result;
};

// Runs one race from set-up to end. The harness is declared before the session, so it exists first
// and is destroyed last. The session gets a copy of the record, which leaves the caller's
// unchanged; with a null record it keeps the player it was created with.
Raced RaceOnce(const RaceContent& content, const Career::Options& o, int level, uint32_t seed, const Player_Data* record) {
    Raced r;
    Harness h;
    RaceSession session;
    if (record) session.player = *record;
    r.ok = session.Setup(content, level, seed, 0, o.contentRoot);
    if (r.ok) r.result = session.Run(o.limitSeconds, 0);
    return r;
}

}  // namespace

bool Career::Run(const RaceContent& content, const Options& o, const std::function<void(const Race&)>& out,
                 const std::function<void(const Comparison&)>& compare, std::string& error) {
    // The remote override of the base figures stays off: the career races the table's cars.
    M_Operation::isOperation = 0;
    Player_Data p;
    p.AddCar(p.yxCar);
    std::shared_ptr<SOCoreSource> core;
    for (int i = 1; i <= o.races; ++i) {
        Race r;
        r.race = i;
        // level_sheet counts from 0 and level numbers from 1, so a record at 0 races level 1.
        r.level = p.level_sheet + 1;
        r.car = p.currentCar;
        const Raced raced = RaceOnce(content, o, r.level, o.seed + uint32_t(i - 1), &p);
        if (!raced.ok) {
            error = "race " + std::to_string(i) + " (level " + std::to_string(r.level) + ") could not be set up";
            return false;
        }
        // core is declared outside the loop and shares ownership, so the row that line points to
        // below stays alive through the garage visit.
        core = ExcelMgr::soCore;
        if (!core) {
            error = "no configuration";
            return false;
        }
        r.finished = raced.result.finished;
        r.place = raced.result.place;
        r.time = raced.result.sim_seconds;
        // Without a finish the level stays, so the next turn races it again, with a seed one
        // higher.
        if (r.finished) {
            // The settlement's rules: the place reward and the level step, the table wrapping into
            // random rows other than the one just played once it has been cleared.
            r.reward = SettlementView::RewardFor(r.place) + (o.adverts ? kAdvertCoins : 0);
            p.coin += r.reward;
            p.level += 1;
            SettlementView::AdvanceLevelSheet(p, int(core->levelExcelData.items.size()));
        }
        // The garage: the advert gift, then the cheapest affordable step until none is left.
        if (o.adverts) {
            // This sits outside the finish check, so it is paid after a failed race as well.
            p.coin += kAdvertCoins;
            r.reward += kAdvertCoins;
        }
        const CarsExcelItem* line = core->carsExcelData.GetExcelItem(p.yxCar);
        CarUpAttribute* own = p.GetOwnCarAttribute(p.yxCar);
        while (line && own) {
            // A negative index means nothing more can be bought. With 100 coins and steps priced
            // 40 and then 50, both are bought, spent is 90 and 10 coins remain.
            const int k = GarageUpgrade::CheapestAffordable(*line, *own, p.coin);
            if (k < 0) break;
            // The price is taken before AddStep, because it is worked out from the steps own holds
            // at that moment.
            const int price = GarageUpgrade::Price(*line, *own, k);
            GarageUpgrade::AddStep(*line, *own, k);
            p.coin -= price;
            r.spent += price;
            ++r.bought;
            CarUpAttribute a = *own;
            if (GarageUpgrade::StarUp(p, a, *line, core->gameTotal_SO)) r.starUp = true;
            // StarUp is handed the whole record, so the car's entry is looked up again rather than
            // used through a pointer from before the call.
            own = p.GetOwnCarAttribute(p.yxCar);
        }
        r.coins = p.coin;
        r.nextCar = p.currentCar;
        if (own) {
            r.star = own->startLv + 1;
            r.isMax = own->isMax;
            r.counters = own->carValues;
            r.expLvs = own->expLvs;
        }
        r.figures = Figures(*core, p);
        out(r);
    }
    if (!compare) return true;
    for (const TrackRecipe& level : content.levels) {
        if (level.level < o.compareFirst || level.level > o.compareLast) continue;
        Comparison c;
        c.level = level.level;
        c.careerCar = p.currentCar;
        // This is the seed following the career's last one: with seed 1 and 30 races the career
        // uses 1 to 30 and the comparisons 31. Both races of a pair share it, so only the player's
        // record differs.
        const uint32_t seed = o.seed + uint32_t(o.races);
        const Raced fresh = RaceOnce(content, o, c.level, seed, nullptr);
        const Raced mine = RaceOnce(content, o, c.level, seed, &p);
        if (!fresh.ok || !mine.ok) {
            error = "the comparison race of level " + std::to_string(c.level) + " could not be set up";
            return false;
        }
        c.newCarTime = fresh.result.sim_seconds;
        // The place is reported as 0 without a finish, while the time is passed on either way.
        c.newCarPlace = fresh.result.finished ? fresh.result.place : 0;
        c.careerCarTime = mine.result.sim_seconds;
        c.careerCarPlace = mine.result.finished ? mine.result.place : 0;
        compare(c);
    }
    return true;
}

std::string Career::Json(const Race& r) {
    nlohmann::ordered_json j;
    j["race"] = r.race;
    j["level"] = r.level;
    j["finished"] = r.finished;
    j["place"] = r.place;
    // Rounds to hundredths: 83.4567 becomes 8346 / 100 = 83.46.
    j["time"] = std::round(r.time * 100) / 100;
    j["reward"] = r.reward;
    j["spent"] = r.spent;
    j["coins"] = r.coins;
    j["bought"] = r.bought;
    j["star_up"] = r.starUp;
    j["car"] = r.car;
    j["next_car"] = r.nextCar;
    j["star"] = r.star;
    j["isMax"] = r.isMax;
    j["counters"] = r.counters;
    j["expLvs"] = r.expLvs;
    j["figures"] = r.figures;
    return j.dump();
}

std::string Career::Json(const Comparison& c) {
    nlohmann::ordered_json j;
    // This key differs from the "level" of a race line, so a reader of the mixed output can tell
    // the two kinds apart.
    j["compare_level"] = c.level;
    j["career_car"] = c.careerCar;
    j["new_car_time"] = std::round(c.newCarTime * 100) / 100;
    j["new_car_place"] = c.newCarPlace;
    j["career_car_time"] = std::round(c.careerCarTime * 100) / 100;
    j["career_car_place"] = c.careerCarPlace;
    return j.dump();
}

}  // namespace nl
