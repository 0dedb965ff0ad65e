/*
 * Holds the operations on the player's record and its conversion to and from JSON. The currency,
 * video and play-count methods change a field and then save "PLAYER" through DataMgr; AddCar
 * leaves saving to its caller. PayFinish builds on AddCoin and uses `level` as the mark that a
 * race has been paid. ToJson and FromText must agree on key names, since a key that FromText does
 * not find silently keeps its default.
 */
#include "data/Player_Data.h"

#include <algorithm>
#include <charconv>

#include "data/AssetsState.h"
#include "data/DataMgr.h"
#include "data/SafeInt.h"
#include "frame/GameStateData.h"
#include "frame/MPI.h"
#include "platform/core/Log.h"

namespace nl {

namespace {

// An int field of the saved record; a number that is not an int as it stands is clamped and noted.
void ReadInt(const nlohmann::json& j, const char* key, int& field, std::vector<std::string>* notes) {
    // A value SafeInt cannot read as a number is thrown as a JSON type error, so FromText's single
    // catch rejects the whole record. A number that had to be altered is kept, and the note shows
    // both the original and the value used.
    bool changed = false;
    if (!SafeInt::FromJson(j, field, changed))
        throw nlohmann::json::type_error::create(302, std::string(key) + " must be a number", &j);
    if (changed && notes) notes->push_back(std::string(key) + " " + j.dump() + " read as " + std::to_string(field));
}

}  // namespace

// Appending may reallocate `ownCars`, so pointers obtained earlier from GetOwnCarAttribute must
// not be used after this call.
void Player_Data::AddCar(int _id) {
    if (GetOwnCarAttribute(_id)) return;
    CarUpAttribute car;
    car.carID = _id;
    ownCars.push_back(car);
}

// The pointer refers into `ownCars`, so changes made through it alter the record directly, but
// nothing is saved until the caller does so.
CarUpAttribute* Player_Data::GetOwnCarAttribute(int _id) {
    for (auto& car : ownCars)
        if (car.carID == _id) return &car;
    return nullptr;
}

void Player_Data::AddVideo(int _num) {
    video = SafeInt::Add(video, _num);
    DataMgr::Instance().SaveData("PLAYER");
}

void Player_Data::AddCoin(int _coin, bool _isDynamic) {
    coin = SafeInt::Add(coin, _coin);
    DataMgr::Instance().SaveData("PLAYER");
    MPI::Instance().DisPatch("updateAsset_Event", float(_coin), _isDynamic, AssetsState::Coin);
}

void Player_Data::CutCoin(int _coin) {
    // Spending more than is held empties the balance: 30 coins minus 50 gives -20, which is raised
    // to 0. No failure is reported, so a caller that needs the full price has to compare first.
    coin = std::max(0, SafeInt::Sub(coin, _coin));
    DataMgr::Instance().SaveData("PLAYER");
    MPI::Instance().DisPatch("updateAsset_Event", float(_coin), true, AssetsState::Coin);
}

void Player_Data::AddGem(int _gem, bool _isDynamic) {
    gem = SafeInt::Add(gem, _gem);
    DataMgr::Instance().SaveData("PLAYER");
    MPI::Instance().DisPatch("updateAsset_Event", float(_gem), _isDynamic, AssetsState::Gem);
}

void Player_Data::CutGem(int _gem) {
    gem = std::max(0, SafeInt::Sub(gem, _gem));
    DataMgr::Instance().SaveData("PLAYER");
}

bool Player_Data::PayFinish(int raceLevel, int coins, bool isDynamic, const std::function<void(Player_Data&)>& advance) {
    // A second call for the same race stops here: with `raceLevel` 4 and `level` 4 the first call
    // pays and moves `level` to 5, so a repeat with 4 no longer matches.
    if (level != raceLevel) {
        Log::Warning("Player_Data: the race of progression level " + std::to_string(raceLevel + 1) +
                     " is already paid (level is now " + std::to_string(level + 1) + "); not paid again");
        return false;
    }
    // Opened before AddCoin, which saves by itself, so that the coins, the level count and the
    // `advance` step end up in one commit.
    DataMgr::SaveGroup group;
    AddCoin(coins, isDynamic);
    level = SafeInt::Add(level, 1);
    // Runs after the increment, so the callback sees the new `level`; an empty function is allowed
    // and leaves `level_sheet` as it is.
    if (advance) advance(*this);
    DataMgr::Instance().SaveData("PLAYER");
    return true;
}

int Player_Data::GetLevelPlayNumValue(int) {
    const int k = GameStateData::level + 1;
    // Indexing the map creates a missing entry with 0, so the first play of a level returns 1.
    int& count = levelPlayNumDic[k];
    count = SafeInt::Add(count, 1);
    const int result = count;
    DataMgr::Instance().SaveData("PLAYER");
    return result;
}

// The ordered JSON type keeps keys in the order they are assigned, so moving a line here changes
// the layout of the saved text.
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
    // JSON object keys are strings, so the level number is written as text, 3 as "3", and FromText
    // parses it back.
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
    return j;
}

std::optional<Player_Data> Player_Data::FromText(const std::string& text, std::string& error,
                                                std::vector<std::string>* notes) {
    // Exceptions are off for the parse only, so broken text shows up as a discarded value; wrong
    // field types further down do throw and are caught at the end.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Player_Data d;
    try {
        // Reads one field by its C++ type. A missing or null key leaves the default, for example
        // `gem` at 100. Integers go through ReadInt, which tolerates and notes odd numbers, while
        // bools are converted strictly and throw on another type.
        auto get = [&](const char* key, auto& field) {
            auto it = j.find(key);
            if (it == j.end() || it->is_null()) return;
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, int>) {
                ReadInt(*it, key, field, notes);
            } else {
                field = it->get<std::decay_t<decltype(field)>>();
            }
        };
        if (auto it = j.find("namer"); it != j.end())
            d.namer = it->is_null() ? std::nullopt : std::optional<std::string>(it->get<std::string>());
        get("gem", d.gem);
        get("coin", d.coin);
        get("nitrogen", d.nitrogen);
        get("shield", d.shield);
        get("video", d.video);
        get("level", d.level);
        get("level_sheet", d.level_sheet);
        if (auto it = j.find("levelPlayNumDic"); it != j.end() && !it->is_null()) {
            if (!it->is_object()) throw nlohmann::json::type_error::create(302, "levelPlayNumDic must be an object", &*it);
            for (auto& [key, value] : it->items()) {
                int level = 0;
                // The key must be a number from start to end: "12" is accepted, "12a" stops early
                // and is rejected, and a value beyond int sets `ec`. Negative keys pass here;
                // PlayerRecordCheck removes those below 1.
                auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), level);
                if (ec != std::errc() || end != key.data() + key.size())
                    throw nlohmann::json::type_error::create(302, "levelPlayNumDic key \"" + key + "\" is not a number", &value);
                int count = 0;
                ReadInt(value, ("levelPlayNumDic." + key).c_str(), count, notes);
                d.levelPlayNumDic[level] = count;
            }
        }
        get("isClearance", d.isClearance);
        if (auto it = j.find("ownCars"); it != j.end() && !it->is_null()) {
            if (!it->is_array()) throw nlohmann::json::type_error::create(302, "ownCars must be an array", &*it);
            // Entries are appended as they come, duplicates included; PlayerRecordCheck filters
            // them later.
            for (const auto& car : *it) d.ownCars.push_back(CarUpAttribute::FromJson(car, notes));
        }
        get("currentCar", d.currentCar);
        get("yxCar", d.yxCar);
        get("dayFristInter", d.dayFristInter);
        get("interDay_num", d.interDay_num);
        get("bannerDay_num", d.bannerDay_num);
        get("showNos_ui", d.showNos_ui);
        get("showNos_btn", d.showNos_btn);
        get("nos_lv1", d.nos_lv1);
        get("nos_lv2", d.nos_lv2);
    } catch (const nlohmann::json::exception& e) {
        // One wrongly typed field discards everything read so far, so the caller gets a complete
        // record or none. Notes already added to `notes` stay there.
        error = e.what();
        return std::nullopt;
    }
    return d;
}

}  // namespace nl
