/*
 * Converts the area record from JSON text and back; the key names in both methods have to stay the
 * same.
 */
#include "sdk/AreaData.h"

#include "sdk/JsonField.h"

namespace Nimbo {

bool AreaData::FromJson(const std::string& text, AreaData& out) {
    // With exceptions off, bad text gives a discarded value, which is_object also turns away.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    auto read = [&](const char* key, auto& field) { return JsonField::Read(j, key, field); };
    // Stops at the first wrong type, leaving the fields before it already set in out.
    return read("country", out.country) && read("short_name", out.short_name) && read("province", out.province) &&
           read("city", out.city) && read("area", out.area) && read("isp", out.isp) && read("net", out.net) &&
           read("ip", out.ip) && read("code", out.code) && read("desc", out.desc);
}

nlohmann::ordered_json AreaData::ToJson() const {
    return {{"country", country}, {"short_name", short_name}, {"province", province}, {"city", city},
            {"area", area},       {"isp", isp},               {"net", net},           {"ip", ip},
            {"code", code},       {"desc", desc}};
}

}  // namespace Nimbo
