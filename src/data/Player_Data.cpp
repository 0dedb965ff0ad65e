/*
 * Changes the player's record in memory and converts it to and from its saved JSON text. Coin, gem
 * and video changes take one path: a capped sum, a save of "PLAYER", then, for coins and for added
 * gems, an event with the amount. AddCar and AddNitrogen touch memory only, so a save has to
 * follow them. PayFinish runs several of these changes under one save group. FromText and ToJson
 * have to name the same keys, so a new field goes into both.
 */
#include "data/Player_Data.h"

#include <algorithm>
#include <charconv>

#include "data/AssetsState.h"
#include "data/DataMgr.h"
#include "data/RecordReader.h"
#include "data/SafeInt.h"
#include "frame/GameStateData.h"
#include "frame/MPI.h"
#include "platform/core/Log.h"

namespace nl {

void Player_Data::AddCar(int _id) {
    // Lookups stop at the first match, so a second entry with the same id would never be reached.
    if (GetOwnCarAttribute(_id)) return;
    CarUpAttribute car;
    car.carID = _id;
    // The push may move the whole list, so a pointer taken earlier from GetOwnCarAttribute must
    // not be used after it.
    ownCars.push_back(car);
}

CarUpAttribute* Player_Data::GetOwnCarAttribute(int _id) {
    for (auto& car : ownCars)
        if (car.carID == _id) return &car;
    return nullptr;
}

void Player_Data::AddVideo(int _num) {
    video = std::min(kMaxCount, SafeInt::Add(video, _num));
    DataMgr::Instance().SaveData("PLAYER");
}

void Player_Data::AddNitrogen(int n) { nitrogen = std::min(kMaxStock, SafeInt::Add(nitrogen, n)); }

void Player_Data::AddCoin(int _coin, bool _isDynamic) {
    coin = std::min(kMaxCurrency, SafeInt::Add(coin, _coin));
    DataMgr::Instance().SaveData("PLAYER");
    // The event carries the amount asked for, not the change after the cap: with 999,999,990
    // coins, adding 20 stores 999,999,999 and still posts 20.
    MPI::Instance().DisPatch("updateAsset_Event", float(_coin), _isDynamic, AssetsState::Coin);
}

void Player_Data::CutCoin(int _coin) {
    // Spending more than is owned empties the balance: 30 coins less 50 gives 0, and the event
    // still says 50. Nothing is returned, so a caller that must refuse such a purchase compares
    // first.
    coin = std::clamp(SafeInt::Sub(coin, _coin), 0, kMaxCurrency);
    DataMgr::Instance().SaveData("PLAYER");
    MPI::Instance().DisPatch("updateAsset_Event", float(_coin), true, AssetsState::Coin);
}

void Player_Data::AddGem(int _gem, bool _isDynamic) {
    gem = std::min(kMaxCurrency, SafeInt::Add(gem, _gem));
    DataMgr::Instance().SaveData("PLAYER");
    MPI::Instance().DisPatch("updateAsset_Event", float(_gem), _isDynamic, AssetsState::Gem);
}

void Player_Data::CutGem(int _gem) {
    gem = std::clamp(SafeInt::Sub(gem, _gem), 0, kMaxCurrency);
    DataMgr::Instance().SaveData("PLAYER");
}

bool Player_Data::PayFinish(int raceLevel, int coins, bool isDynamic, const std::function<void(Player_Data&)>& advance) {
    // `level` serves as the receipt: a race started at 4 raises it to 5, so a second call with 4
    // no longer matches and pays nothing.
    if (level != raceLevel) {
        Log::Warning("Player_Data: the race of progression level " + std::to_string(raceLevel + 1) +
                     " is already paid (level is now " + std::to_string(level + 1) + "); not paid again");
        return false;
    }
    // Has to live until the return, so that the saves made in AddCoin and below land in one commit
    // and the coins are not stored without the level that marks them as paid.
    DataMgr::SaveGroup group;
    AddCoin(coins, isDynamic);
    level = std::min(kMaxCount, SafeInt::Add(level, 1));
    // Runs after the count, so `advance` sees the raised `level`. An empty function is allowed.
    if (advance) advance(*this);
    DataMgr::Instance().SaveData("PLAYER");
    return true;
}

int Player_Data::GetLevelPlayNumValue(int) {
    const int k = GameStateData::level + 1;
    // A level not played before starts at 0 here, so its first play returns 1.
    int& count = levelPlayNumDic[k];
    count = std::min(kMaxCount, SafeInt::Add(count, 1));
    const int result = count;
    DataMgr::Instance().SaveData("PLAYER");
    return result;
}

nlohmann::ordered_json Player_Data::ToJson() const {
    nlohmann::ordered_json j;
    j["namer"] = namer ? nlohmann::ordered_json(*namer) : nlohmann::ordered_json(nullptr);
    j["gem"] = gem;
    j["coin"] = coin;
    j["nitrogen"] = nitrogen;
    j["shield"] = shield;
    j["video"] = video;
    j["level"] = level;
    j["level_sheet"] = level_sheet;
    nlohmann::ordered_json dic = nlohmann::ordered_json::object();
    for (auto& [k, v] : levelPlayNumDic) dic[std::to_string(k)] = v;
    j["levelPlayNumDic"] = dic;
    j["isClearance"] = isClearance;
    nlohmann::ordered_json cars = nlohmann::ordered_json::array();
    for (const auto& car : ownCars) cars.push_back(car.ToJson());
    j["ownCars"] = cars;
    j["currentCar"] = currentCar;
    j["yxCar"] = yxCar;
    j["dayFristInter"] = dayFristInter;
    j["interDay_num"] = interDay_num;
    j["bannerDay_num"] = bannerDay_num;
    j["showNos_ui"] = showNos_ui;
    j["showNos_btn"] = showNos_btn;
    j["nos_lv1"] = nos_lv1;
    j["nos_lv2"] = nos_lv2;
    // Known fields win over a kept member of the same name, so an old copy cannot overwrite a
    // current value.
    for (auto it = unknown.begin(); it != unknown.end(); ++it)
        if (!j.contains(it.key())) j[it.key()] = it.value();
    return j;
}

std::optional<Player_Data> Player_Data::FromText(const std::string& text, std::string& error,
                                                std::vector<std::string>* notes, std::vector<std::string>* problems) {
    std::optional<RecordReader> reader = RecordReader::Open(text, error);
    if (!reader) return std::nullopt;
    RecordReader& r = *reader;
    Player_Data d;
    r.OptString("namer", d.namer);
    r.Int("gem", d.gem);
    r.Int("coin", d.coin);
    r.Int("nitrogen", d.nitrogen);
    r.Int("shield", d.shield);
    r.Int("video", d.video);
    r.Int("level", d.level);
    r.Int("level_sheet", d.level_sheet);
    if (const auto* dic = r.Find("levelPlayNumDic")) {
        if (!dic->is_object()) {
            r.Problem("levelPlayNumDic", *dic, "is not an object of play counts; {} is used");
        } else {
            for (auto it = dic->begin(); it != dic->end(); ++it) {
                const std::string& key = it.key();
                int level = 0;
                // The whole key must be a number that fits an int: "12" is taken, while "12a",
                // "+3" and an empty key are left out with a problem.
                auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), level);
                if (ec != std::errc() || end != key.data() + key.size()) {
                    r.Problem("levelPlayNumDic key \"" + key + "\" with", it.value(), "is not a level number; left out");
                    continue;
                }
                int count = 0;
                // A count that cannot be read adds no entry at all, rather than one with 0.
                if (r.IntValue(it.value(), "levelPlayNumDic." + key, count)) d.levelPlayNumDic[level] = count;
            }
        }
    }
    r.Bool("isClearance", d.isClearance);
    if (const auto* cars = r.Find("ownCars")) {
        if (!cars->is_array()) {
            r.Problem("ownCars", *cars, "is not a list of cars; no car is read from it");
        } else {
            for (size_t i = 0; i < cars->size(); ++i) {
                // The index is the car's place in the saved list, which differs from its place in
                // `ownCars` once an earlier entry was left out.
                const std::string name = "ownCars[" + std::to_string(i) + "]";
                if (!(*cars)[i].is_object()) {
                    r.Problem(name, (*cars)[i], "is not a car; left out");
                    continue;
                }
                d.ownCars.push_back(CarUpAttribute::FromJson((*cars)[i], name, r));
            }
        }
    }
    r.Int("currentCar", d.currentCar);
    r.Int("yxCar", d.yxCar);
    r.Bool("dayFristInter", d.dayFristInter);
    r.Int("interDay_num", d.interDay_num);
    r.Int("bannerDay_num", d.bannerDay_num);
    r.Int("showNos_ui", d.showNos_ui);
    r.Bool("showNos_btn", d.showNos_btn);
    r.Bool("nos_lv1", d.nos_lv1);
    r.Bool("nos_lv2", d.nos_lv2);
    // Has to follow every read above, because each read marks its key as known; a field read later
    // would also end up in `unknown`.
    d.unknown = r.Unknown();
    if (notes) notes->insert(notes->end(), r.notes.begin(), r.notes.end());
    if (problems) problems->insert(problems->end(), r.problems.begin(), r.problems.end());
    return d;
}

}  // namespace nl
