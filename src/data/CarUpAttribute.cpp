/*
 * Converts one owned car to and from its saved JSON object. Loading tolerates damage: a value of
 * the wrong type is reported to the reader and the field keeps its default, while keys without a
 * field are carried along for the next save.
 */
#include "data/CarUpAttribute.h"

#include "data/RecordReader.h"

namespace nl {

nlohmann::ordered_json CarUpAttribute::ToJson() const {
    nlohmann::ordered_json j;
    j["carID"] = carID;
    j["isMax"] = isMax;
    j["startLv"] = startLv;
    j["carValues"] = carValues;
    j["expLvs"] = expLvs;
    // Known fields win: a carried key is written only if no field has used that name.
    for (auto it = unknown.begin(); it != unknown.end(); ++it)
        if (!j.contains(it.key())) j[it.key()] = it.value();
    return j;
}

CarUpAttribute CarUpAttribute::FromJson(const nlohmann::ordered_json& j, const std::string& name, RecordReader& reader) {
    CarUpAttribute a;
    auto readInt = [&](const char* key, int& field) {
        if (auto it = j.find(key); it != j.end() && !it->is_null()) reader.IntValue(*it, name + "." + key, field);
    };
    auto readArray = [&](const char* key, std::array<int, 3>& out) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return;
        if (!it->is_array()) {
            reader.Problem(name + "." + key, *it, "is not a list of three numbers; [0,0,0] is used");
            return;
        }
        // A short list leaves the rest at 0 and extra numbers are ignored: [2,5] gives {2,5,0},
        // [1,2,3,4] gives {1,2,3}.
        for (size_t i = 0; i < out.size() && i < it->size(); ++i)
            reader.IntValue((*it)[i], name + "." + key + "[" + std::to_string(i) + "]", out[i]);
    };
    readInt("carID", a.carID);
    if (auto it = j.find("isMax"); it != j.end() && !it->is_null()) {
        if (it->is_boolean())
            a.isMax = it->get<bool>();
        else
            reader.Problem(name + ".isMax", *it, "is not true or false; false is used");
    }
    readInt("startLv", a.startLv);
    readArray("carValues", a.carValues);
    readArray("expLvs", a.expLvs);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // Keep this list in step with the keys read above, or a field's value would land in
        // unknown as well.
        if (k != "carID" && k != "isMax" && k != "startLv" && k != "carValues" && k != "expLvs") a.unknown[k] = it.value();
    }
    return a;
}

}  // namespace nl
