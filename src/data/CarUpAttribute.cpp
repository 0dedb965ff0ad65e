#include "data/CarUpAttribute.h"

namespace nl {

namespace {

void ReadArray3(const nlohmann::json& j, const char* key, std::array<int, 3>& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be an array", &*it);
    for (size_t i = 0; i < out.size() && i < it->size(); ++i) out[i] = (*it)[i].get<int>();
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

CarUpAttribute CarUpAttribute::FromJson(const nlohmann::json& j) {
    CarUpAttribute a;
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "an owned car must be an object", &j);
    if (auto it = j.find("carID"); it != j.end()) a.carID = it->get<int>();
    if (auto it = j.find("isMax"); it != j.end()) a.isMax = it->get<bool>();
    if (auto it = j.find("startLv"); it != j.end()) a.startLv = it->get<int>();
    ReadArray3(j, "carValues", a.carValues);
    ReadArray3(j, "expLvs", a.expLvs);
    return a;
}

}  // namespace nl
