/*
 * Brings a loaded player record back into range in place and returns one message per repair, so an
 * empty list means that nothing was changed. Plain counters are clamped first, then the level
 * index and the play counts, then the owned cars, and last the two selected cars, which are
 * checked against the cleaned list. Limits that depend on a configuration table are skipped when
 * that table is absent or empty, so a record is not stripped just because nothing was loaded.
 */
#include "data/PlayerRecordCheck.h"

#include <algorithm>
#include <set>

namespace nl {

namespace {

void NotNegative(const char* name, int& field, std::vector<std::string>& out) {
    if (field >= 0) return;
    // The message is built before the field is overwritten, so that it reports the bad value.
    out.push_back(std::string(name) + " " + std::to_string(field) + " is negative; set to 0");
    field = 0;
}

void AtMost(const char* name, int& field, int most, std::vector<std::string>& out) {
    if (field <= most) return;
    out.push_back(std::string(name) + " " + std::to_string(field) + " is above " + std::to_string(most) + "; set to " +
                  std::to_string(most));
    field = most;
}

// Also false without tables, so callers test `haveCars` first; otherwise each owned car would look
// unknown and be removed.
bool HasCar(const SOCoreSource* tables, int id) {
    return tables && tables->carsExcelData.GetExcelItem(id) != nullptr;
}

}  // namespace

std::vector<std::string> PlayerRecordCheck::Repair(Player_Data& p, const SOCoreSource* tables) {
    std::vector<std::string> out;
    NotNegative("gem", p.gem, out);
    NotNegative("coin", p.coin, out);
    NotNegative("nitrogen", p.nitrogen, out);
    NotNegative("shield", p.shield, out);
    NotNegative("video", p.video, out);
    NotNegative("level", p.level, out);
    NotNegative("interDay_num", p.interDay_num, out);
    NotNegative("bannerDay_num", p.bannerDay_num, out);
    AtMost("gem", p.gem, Player_Data::kMaxCurrency, out);
    AtMost("coin", p.coin, Player_Data::kMaxCurrency, out);
    AtMost("nitrogen", p.nitrogen, Player_Data::kMaxStock, out);
    AtMost("shield", p.shield, Player_Data::kMaxStock, out);
    AtMost("video", p.video, Player_Data::kMaxCount, out);
    AtMost("level", p.level, Player_Data::kMaxCount, out);
    AtMost("interDay_num", p.interDay_num, Player_Data::kMaxDayCount, out);
    AtMost("bannerDay_num", p.bannerDay_num, Player_Data::kMaxDayCount, out);
    AtMost("showNos_ui", p.showNos_ui, Player_Data::kMaxDayCount, out);
    // Unlike the counters above, -1 is a legal value here, so the lower bound is -1 and not 0.
    if (p.showNos_ui < -1) {
        out.push_back("showNos_ui " + std::to_string(p.showNos_ui) + " is below -1; set to -1");
        p.showNos_ui = -1;
    }

    // Zero rows means that the upper bound is unknown and only a negative index is repaired. With
    // 20 rows the last index is 19, so a stored 25 becomes 19.
    const int rows = tables ? int(tables->levelExcelData.items.size()) : 0;
    if (p.level_sheet < 0) {
        out.push_back("level_sheet " + std::to_string(p.level_sheet) + " is negative; set to 0 (level 1)");
        p.level_sheet = 0;
    } else if (rows > 0 && p.level_sheet >= rows) {
        out.push_back("level_sheet " + std::to_string(p.level_sheet) + " is past the level table (" + std::to_string(rows) +
                      " levels); set to " + std::to_string(rows - 1));
        p.level_sheet = rows - 1;
    }

    // The iterator advances at the end of the body only; after a removal, erase has already
    // returned the next entry, and a second step would skip it. Keys are level numbers from 1,
    // whereas `level_sheet` counts from 0.
    for (auto it = p.levelPlayNumDic.begin(); it != p.levelPlayNumDic.end();) {
        if (it->first < 1 || it->first > Player_Data::kMaxCount) {
            out.push_back("levelPlayNumDic key " + std::to_string(it->first) + " is not a level number; removed");
            it = p.levelPlayNumDic.erase(it);
            continue;
        }
        if (it->second < 0) {
            out.push_back("levelPlayNumDic." + std::to_string(it->first) + " " + std::to_string(it->second) +
                          " is negative; set to 0");
            it->second = 0;
        }
        AtMost(("levelPlayNumDic." + std::to_string(it->first)).c_str(), it->second, Player_Data::kMaxCount, out);
        ++it;
    }

    const bool haveCars = tables && !tables->carsExcelData.items.empty();
    const int firstCar = haveCars ? tables->carsExcelData.items.front().id : 0;
    std::set<int> seen;
    for (auto it = p.ownCars.begin(); it != p.ownCars.end();) {
        const std::string name = "ownCars car " + std::to_string(it->carID);
        if (haveCars && !HasCar(tables, it->carID)) {
            out.push_back(name + " is not in the car table; removed");
            it = p.ownCars.erase(it);
            continue;
        }
        // The first entry of a car is kept with its progress and later ones are dropped without
        // being merged.
        if (!seen.insert(it->carID).second) {
            out.push_back(name + " is listed twice; the second entry removed");
            it = p.ownCars.erase(it);
            continue;
        }
        if (it->startLv < 0) {
            out.push_back(name + " startLv " + std::to_string(it->startLv) + " is negative; set to 0");
            it->startLv = 0;
        }
        if (haveCars) {
            // The row cannot be null here, since cars absent from the table were removed above.
            // Star levels count from 0, so with 5 stars a stored 7 becomes 4; an `upStar` of 0
            // sets no upper bound.
            const int stars = tables->carsExcelData.GetExcelItem(it->carID)->upStar;
            if (stars > 0 && it->startLv >= stars) {
                out.push_back(name + " startLv " + std::to_string(it->startLv) + " is past its " + std::to_string(stars) +
                              " stars; set to " + std::to_string(stars - 1));
                it->startLv = stars - 1;
            }
        }
        for (int i = 0; i < 3; ++i) {
            // The pairs hold pointers to the arrays, so the repairs reach the record itself
            // although each pair is copied.
            for (auto [field, array] : {std::pair{"carValues", &it->carValues}, std::pair{"expLvs", &it->expLvs}}) {
                int& v = (*array)[size_t(i)];
                const std::string what = name + " " + field + "[" + std::to_string(i) + "]";
                if (v < 0) {
                    out.push_back(what + " " + std::to_string(v) + " is negative; set to 0");
                    v = 0;
                }
                AtMost(what.c_str(), v, Player_Data::kMaxUpgrades, out);
            }
        }
        ++it;
    }

    if (haveCars && !HasCar(tables, p.currentCar)) {
        out.push_back("currentCar " + std::to_string(p.currentCar) + " is not in the car table; set to the first car " +
                      std::to_string(firstCar));
        p.currentCar = firstCar;
    }
    if (haveCars && !HasCar(tables, p.yxCar)) {
        out.push_back("yxCar " + std::to_string(p.yxCar) + " is not in the car table; set to the first car " +
                      std::to_string(firstCar));
        p.yxCar = firstCar;
    }
    // Runs after `yxCar` has been repaired, so that the entry added belongs to a car in the table,
    // and before the model check below, which needs that entry.
    if (haveCars && !p.GetOwnCarAttribute(p.yxCar)) {
        out.push_back("ownCars has no entry for the car line yxCar " + std::to_string(p.yxCar) + "; added");
        p.AddCar(p.yxCar);
    }
    // The car driven is the car line's own model or the model of a star the line has reached.
    if (haveCars) {
        const CarUpAttribute* own = p.GetOwnCarAttribute(p.yxCar);
        const RaceUpGrade* line = nullptr;
        // There is no early exit, so if two lines share the id, the later one is used.
        for (const RaceUpGrade& l : tables->gameTotal_SO.raceUpGrade)
            if (l.raceID == p.yxCar) line = &l;
        if (own && line) {
            std::vector<int> models{p.yxCar};
            // Star s (from 1) brings upCarID[s − 1]; a line at its last star has passed one more.
            const int reached = own->startLv + (own->isMax ? 1 : 0);
            // With `startLv` 2 the line has brought in upCarID[0] and upCarID[1]; with `isMax`
            // also set, upCarID[2] counts too. The size test stops the loop when the table lists
            // fewer models than the stars reached.
            for (int s = 0; s < reached && size_t(s) < line->upCarID.size(); ++s) models.push_back(line->upCarID[size_t(s)]);
            if (std::find(models.begin(), models.end(), p.currentCar) == models.end()) {
                // Models were added in star order, so the last one belongs to the highest star
                // reached, or is the line's own model when no star has been gained.
                const int model = models.back();
                // If that model has no row in the car table, `currentCar` stays as it is; the
                // earlier check has already made sure that it names a car in the table.
                if (HasCar(tables, model)) {
                    out.push_back("currentCar " + std::to_string(p.currentCar) + " is not a model the car line " +
                                  std::to_string(p.yxCar) + " has reached (star " + std::to_string(own->startLv + 1) +
                                  "); set to " + std::to_string(model));
                    p.currentCar = model;
                }
            }
        }
    }
    return out;
}

}  // namespace nl
