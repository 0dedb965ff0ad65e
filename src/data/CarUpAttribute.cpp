/*
 * Turns an owned-car record into JSON and back. Reading starts from a default record and
 * overwrites only what the saved object holds. Each integer passes through SafeInt, which reports
 * whether it had to change the number, and a changed one leaves a note if the caller gave a list.
 * A wrong type throws, so the caller gets no half-filled record.
 */
#include "data/CarUpAttribute.h"

#include "data/SafeInt.h"

namespace nl {

namespace {

void ReadInt(const nlohmann::json& j, const std::string& key, int& out, std::vector<std::string>* notes) {
    bool changed = false;
    if (!SafeInt::FromJson(j, out, changed)) throw nlohmann::json::type_error::create(302, key + " must be a number", &j);
    if (changed && notes) notes->push_back("ownCars." + key + " " + j.dump() + " read as " + std::to_string(out));
}

void ReadArray3(const nlohmann::json& j, const char* key, std::array<int, 3>& out, std::vector<std::string>* notes) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be an array", &*it);
    // Stops at the shorter of the two lengths: a saved [4] sets slot 0 and leaves slots 1 and 2 at
    // their defaults, and a fourth entry is ignored.
    for (size_t i = 0; i < out.size() && i < it->size(); ++i)
        ReadInt((*it)[i], std::string(key) + "[" + std::to_string(i) + "]", out[i], notes);
}

}  // namespace

nlohmann::ordered_json CarUpAttribute::ToJson() const {
    nlohmann::ordered_json j;
    j["carID"] = carID;
    j["isMax"] = isMax;
    j["startLv"] = startLv;
    j["carValues"] = carValues;
    j["expLvs"] = expLvs;
    return j;
}

CarUpAttribute CarUpAttribute::FromJson(const nlohmann::json& j, std::vector<std::string>* notes) {
    CarUpAttribute a;
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "an owned car must be an object", &j);
    if (auto it = j.find("carID"); it != j.end()) ReadInt(*it, "carID", a.carID, notes);
    if (auto it = j.find("isMax"); it != j.end()) a.isMax = it->get<bool>();
    if (auto it = j.find("startLv"); it != j.end()) ReadInt(*it, "startLv", a.startLv, notes);
    ReadArray3(j, "carValues", a.carValues, notes);
    ReadArray3(j, "expLvs", a.expLvs, notes);
    return a;
}

}  // namespace nl
