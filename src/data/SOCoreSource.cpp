/*
 * Builds the configuration tables from JSON text and checks that they fit together. FromJson walks
 * the sections through overloaded Decode functions, one per type, each passing on the path of the
 * value it reads. The first bad value throws a ConfigError, which FromJson turns into an error
 * text and a null result. Validate is a separate step for what a single value cannot show, such as
 * ranges and car ids that must exist in the car table; FromJson does not call it.
 * RegisterAssetType makes FromJson the loader for this asset type.
 */
#include "data/SOCoreSource.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "data/SafeInt.h"
#include "platform/content/ContentStore.h"

namespace nl {

namespace {

using nlohmann::json;

/// Thrown inside the reader with the place of the bad value.
struct ConfigError {
    // Holds the path and the problem; FromJson puts the source name in front.
    std::string text;
};

// Never returns, so callers go on after the call as if the check had passed, without an else.
[[noreturn]] void Bad(const std::string& path, const std::string& expected, const json& j) {
    std::string got = j.is_null() ? "null" : j.is_string() ? "a string" : j.is_boolean() ? "a boolean"
                    : j.is_array() ? "an array" : j.is_object() ? "an object" : "a number";
    throw ConfigError{path + ": expected " + expected + ", got " + got};
}

void Decode(const json& j, int& v, const std::string& p) {
    // Tests how the number is written, not its value: 3 is taken, 3.0 is a floating-point number
    // in JSON and is refused.
    if (!j.is_number_integer() && !j.is_number_unsigned()) Bad(p, "a whole number", j);
    bool changed = false;
    // A value that had to be changed to fit counts as an error, so 3000000000 stops the load.
    // Saved player records are treated more mildly: there such a number is clamped and noted.
    if (!SafeInt::FromJson(j, v, changed) || changed)
        throw ConfigError{p + ": " + j.dump() + " is out of range (" + std::to_string(INT_MIN) + " to " +
                          std::to_string(INT_MAX) + ")"};
}
void Decode(const json& j, float& v, const std::string& p) {
    if (!j.is_number()) Bad(p, "a number", j);
    // Read as a double first, so that 1e39, which a float cannot hold, is caught before it is
    // narrowed.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) throw ConfigError{p + ": " + j.dump() + " is out of range"};
    v = float(d);
}
void Decode(const json& j, bool& v, const std::string& p) {
    if (!j.is_boolean()) Bad(p, "true or false", j);
    v = j.get<bool>();
}
void Decode(const json& j, std::string& v, const std::string& p) {
    // A plain string has no null state, so null becomes an empty text. The optional overload below
    // keeps the two apart.
    if (j.is_null()) {
        v.clear();
        return;
    }
    if (!j.is_string()) Bad(p, "a text", j);
    v = j.get<std::string>();
}
void Decode(const json& j, std::optional<std::string>& v, const std::string& p) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) Bad(p, "a text or null", j);
    v = j.get<std::string>();
}
void Decode(const json& j, Ad_Type& v, const std::string& p) {
    int i = 0;
    Decode(j, i, p);
    // Checked before the cast, so no enum value outside the two listed ones can enter the tables.
    if (i != 0 && i != 1) Bad(p, "0 (TestAd) or 1 (PlatformAd)", j);
    v = static_cast<Ad_Type>(i);
}
void Decode(const json& j, Vec2& v, const std::string& p) {
    // Two spellings are accepted, [1, 2] and {"x": 1, "y": 2}. The array must have exactly two
    // entries, while further members of the object are ignored.
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v = Vec2(j[0].get<float>(), j[1].get<float>());
    } else if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number()) {
        v = Vec2(j["x"].get<float>(), j["y"].get<float>());
    } else {
        Bad(p, "a 2D vector [x, y]", j);
    }
}
void Decode(const json& j, Vec3& v, const std::string& p) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        Bad(p, "a vector [x, y, z]", j);
    v = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}
void Decode(const json& j, Color& v, const std::string& p) {
    if (!j.is_string()) Bad(p, "a colour text \"#RRGGBB\"", j);
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Bad(p, "a colour text \"#RRGGBB\"", j);
    // The alpha entry starts at 255, so a text of six digits gives an opaque colour.
    int bytes[4] = {0, 0, 0, 255};
    // Seven characters give three rounds and nine give four, the fourth replacing the default
    // alpha.
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            // In "#FF8000" the second round reads positions 3 and 4, '8' and '0', and gives 8 * 16
            // + 0 = 128.
            char c = s[1 + 2 * i + size_t(k)];
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) Bad(p, "a colour text \"#RRGGBB\"", j);
            value = value * 16 + d;
        }
        bytes[i] = value;
    }
    v = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Every reader, declared up front so the templates below see them all.
void Decode(const json& j, AudioDataConfig& v, const std::string& p);
void Decode(const json& j, CarsExcelItem& v, const std::string& p);
void Decode(const json& j, LevelExcelItem& v, const std::string& p);
void Decode(const json& j, PropExcelItem& v, const std::string& p);
void Decode(const json& j, MultilingualExcelItem& v, const std::string& p);
void Decode(const json& j, TemplateSettings& v, const std::string& p);
void Decode(const json& j, ComConstant& v, const std::string& p);
void Decode(const json& j, RaceConfig& v, const std::string& p);
void Decode(const json& j, CameraConfig& v, const std::string& p);
void Decode(const json& j, RaceUpGrade& v, const std::string& p);
void Decode(const json& j, GameTotal_SO& v, const std::string& p);
void Decode(const json& j, Loop_Aphla_Configure& v, const std::string& p);
void Decode(const json& j, Loop_Scale_Configure& v, const std::string& p);
void Decode(const json& j, Loop_Swing_Configure& v, const std::string& p);
void Decode(const json& j, Loop_Roate360_Configure& v, const std::string& p);
void Decode(const json& j, Loop_RotateHourglass_Configure& v, const std::string& p);
void Decode(const json& j, Loop_MoveXInterval_Configure& v, const std::string& p);
void Decode(const json& j, TweenEffects_SO& v, const std::string& p);
void Decode(const json& j, AudioConfig& v, const std::string& p);
void Decode(const json& j, MultilingualExcelData& v, const std::string& p);
void Decode(const json& j, PropExcelData& v, const std::string& p);
void Decode(const json& j, CarsExcelData& v, const std::string& p);
void Decode(const json& j, LevelExcelData& v, const std::string& p);

// Has to be declared before Field: for a vector of ints or strings, argument-dependent lookup does
// not search this namespace, so Field finds only the overloads already declared above it.
template <class T>
void Decode(const json& j, std::vector<T>& v, const std::string& p);

/// Reads `key` of object `j` into `field` when present (a missing key keeps the default).
template <class T>
void Field(const json& j, const char* key, T& field, const std::string& p) {
    // Only missing keys keep the default. A key that is present with null still goes to Decode,
    // which refuses it for numbers, flags and lists. Members that no Field call names are ignored
    // without a message, so a misspelt key shows up only as a default value.
    auto it = j.find(key);
    if (it == j.end()) return;
    Decode(*it, field, p + "." + key);
}

// Every reader of a structure calls this before its Field calls. On a value that is no object,
// find reports each key as missing, and the structure would silently keep all its defaults.
void Object(const json& j, const std::string& p) {
    if (!j.is_object()) Bad(p, "an object", j);
}

void Decode(const json& j, AudioDataConfig& v, const std::string& p) {
    Object(j, p);
    Field(j, "audioName", v.audioName, p);
    Field(j, "abName", v.abName, p);
}
void Decode(const json& j, CarsExcelItem& v, const std::string& p) {
    // Only types are checked for a car row; the limits on speed, acceleration, control and stars
    // are left to Validate, which can name the car by its id.
    Object(j, p);
    Field(j, "id", v.id, p);
    Field(j, "namer", v.namer, p);
    Field(j, "prefab3d", v.prefab3d, p);
    Field(j, "img", v.img, p);
    Field(j, "price", v.price, p);
    Field(j, "control", v.control, p);
    Field(j, "maxSpeed", v.maxSpeed, p);
    Field(j, "acceleration", v.acceleration, p);
    Field(j, "upStar", v.upStar, p);
    Field(j, "upValue", v.upValue, p);
    Field(j, "upPriceCha", v.upPriceCha, p);
    Field(j, "upPrice1", v.upPrice1, p);
    Field(j, "upPrice2", v.upPrice2, p);
    Field(j, "upPrice3", v.upPrice3, p);
}
void Decode(const json& j, LevelExcelItem& v, const std::string& p) {
    // The ids in `ai` and the fog text are taken as they stand here, because checking them needs
    // the car table and the `isFog` flag; Validate does it.
    Object(j, p);
    Field(j, "id", v.id, p);
    Field(j, "namer", v.namer, p);
    Field(j, "prefab", v.prefab, p);
    Field(j, "ai", v.ai, p);
    Field(j, "isFog", v.isFog, p);
    Field(j, "fog", v.fog, p);
    Field(j, "density", v.density, p);
    Field(j, "skybox", v.skybox, p);
    Field(j, "ambientColor", v.ambientColor, p);
}
void Decode(const json& j, PropExcelItem& v, const std::string& p) {
    Object(j, p);
    Field(j, "id", v.id, p);
    Field(j, "propName", v.propName, p);
    Field(j, "propImg", v.propImg, p);
    Field(j, "type1", v.type1, p);
    Field(j, "price", v.price, p);
    Field(j, "desc", v.desc, p);
    Field(j, "sell", v.sell, p);
    Field(j, "buffDesc", v.buffDesc, p);
    Field(j, "price1", v.price1, p);
}
void Decode(const json& j, MultilingualExcelItem& v, const std::string& p) {
    Object(j, p);
    Field(j, "id", v.id, p);
    Field(j, "dic_key", v.dic_key, p);
    // `columns` records which language columns the row really has, so a missing column can be told
    // from one with an empty text. It starts at 0 so that it describes this row alone.
    v.columns = 0;
    for (size_t i = 0; i < MultilingualExcelItem::kColumns.size(); ++i) {
        const auto& column = MultilingualExcelItem::kColumns[i];
        const auto it = j.find(column.name);
        if (it == j.end()) continue;
        Decode(*it, v.*column.field, p + "." + std::string(column.name));
        // Bit i stands for entry i of kColumns: a row with only the first and third columns gets 1
        // + 4 = 5. Reordering kColumns changes what each bit means, and 16 bits leave room for 16
        // columns.
        v.columns |= uint16_t(1u << i);
    }
}
template <class TItem>
void DecodeTable(const json& j, ExcelDataBase<TItem>& v, const std::string& p) {
    // Shared by the four table overloads further down. The row type is deduced from the
    // ExcelDataBase that the table derives from, so a new table needs only a declaration and a
    // one-line overload.
    Object(j, p);
    Field(j, "items", v.items, p);
}
void Decode(const json& j, TemplateSettings& v, const std::string& p) {
    Object(j, p);
    Field(j, "open_db", v.open_db, p);
    Field(j, "isLog", v.isLog, p);
    Field(j, "showAnalysis", v.showAnalysis, p);
    Field(j, "canOpenLoseFocusSave", v.canOpenLoseFocusSave, p);
    Field(j, "loading_targetPercentage", v.loading_targetPercentage, p);
    Field(j, "sdkAdvert", v.sdkAdvert, p);
}
void Decode(const json& j, ComConstant& v, const std::string& p) {
    Object(j, p);
    Field(j, "templateSettings", v.templateSettings, p);
    Field(j, "digitalGrowthTime", v.digitalGrowthTime, p);
}
void Decode(const json& j, RaceConfig& v, const std::string& p) {
    Object(j, p);
    Field(j, "hoverForce", v.hoverForce, p);
    Field(j, "hoverGravity", v.hoverGravity, p);
    Field(j, "offsetRatio", v.offsetRatio, p);
}
// No member is read, but the value still has to be an object.
void Decode(const json& j, CameraConfig&, const std::string& p) { Object(j, p); }
void Decode(const json& j, RaceUpGrade& v, const std::string& p) {
    Object(j, p);
    Field(j, "raceID", v.raceID, p);
    Field(j, "upCarID", v.upCarID, p);
}
void Decode(const json& j, GameTotal_SO& v, const std::string& p) {
    // Each level adds to the path, so a bad entry deep in this section is reported as, for
    // example, SOCoreSource.gameTotal_SO.raceUpGrade[0].upCarID[2].
    Object(j, p);
    Field(j, "raceConfig", v.raceConfig, p);
    Field(j, "explosionForce", v.explosionForce, p);
    Field(j, "shakeCount_Y", v.shakeCount_Y, p);
    Field(j, "shakeCount_X", v.shakeCount_X, p);
    Field(j, "shakeStrength", v.shakeStrength, p);
    Field(j, "carExp", v.carExp, p);
    Field(j, "cameraConfig", v.cameraConfig, p);
    Field(j, "raceUpGrade", v.raceUpGrade, p);
    Field(j, "raceColors", v.raceColors, p);
    Field(j, "respawnPercent", v.respawnPercent, p);
    Field(j, "aiSteer", v.aiSteer, p);
    Field(j, "systemMemorySize", v.systemMemorySize, p);
    Field(j, "maxspeed_limit", v.maxspeed_limit, p);
    Field(j, "acceleration_limit", v.acceleration_limit, p);
    Field(j, "control_limit", v.control_limit, p);
    Field(j, "control_sensitivity", v.control_sensitivity, p);
}
void Decode(const json& j, Loop_Aphla_Configure& v, const std::string& p) {
    Object(j, p);
    Field(j, "endValue", v.endValue, p);
    Field(j, "m_duration", v.m_duration, p);
}
void Decode(const json& j, Loop_Scale_Configure& v, const std::string& p) {
    Object(j, p);
    Field(j, "endValue", v.endValue, p);
    Field(j, "m_duration", v.m_duration, p);
}
void Decode(const json& j, Loop_Swing_Configure& v, const std::string& p) {
    Object(j, p);
    Field(j, "endValue", v.endValue, p);
    Field(j, "m_duration", v.m_duration, p);
    Field(j, "state", v.state, p);
}
void Decode(const json& j, Loop_Roate360_Configure& v, const std::string& p) {
    Object(j, p);
    Field(j, "endValue", v.endValue, p);
    Field(j, "m_duration", v.m_duration, p);
}
void Decode(const json& j, Loop_RotateHourglass_Configure& v, const std::string& p) {
    Object(j, p);
    Field(j, "endValue1", v.endValue1, p);
    Field(j, "endValue2", v.endValue2, p);
    Field(j, "duration1", v.duration1, p);
    Field(j, "duration2", v.duration2, p);
    Field(j, "delay1", v.delay1, p);
    Field(j, "delay2", v.delay2, p);
}
void Decode(const json& j, Loop_MoveXInterval_Configure& v, const std::string& p) {
    Object(j, p);
    Field(j, "endValue", v.endValue, p);
    Field(j, "duration", v.duration, p);
    Field(j, "interval", v.interval, p);
}
void Decode(const json& j, TweenEffects_SO& v, const std::string& p) {
    Object(j, p);
    // The key strings are the file format. They must match the configuration text letter by
    // letter, including spellings such as "loop_Sacle_Configures"; changing one here makes the
    // member in the file go unread.
    Field(j, "loop_Aphla_Configures", v.loop_Aphla_Configures, p);
    Field(j, "loop_Sacle_Configures", v.loop_Sacle_Configures, p);
    Field(j, "loop_Swing_Configures", v.loop_Swing_Configures, p);
    Field(j, "loop_Roate360_Configure", v.loop_Roate360_Configure, p);
    Field(j, "loop_RotateHourglass_Configures", v.loop_RotateHourglass_Configures, p);
    Field(j, "loop_MoveXInterval_Configures", v.loop_MoveXInterval_Configures, p);
}
void Decode(const json& j, AudioConfig& v, const std::string& p) {
    Object(j, p);
    Field(j, "sounds", v.sounds, p);
}
void Decode(const json& j, MultilingualExcelData& v, const std::string& p) { DecodeTable(j, v, p); }
void Decode(const json& j, PropExcelData& v, const std::string& p) { DecodeTable(j, v, p); }
void Decode(const json& j, CarsExcelData& v, const std::string& p) { DecodeTable(j, v, p); }
void Decode(const json& j, LevelExcelData& v, const std::string& p) { DecodeTable(j, v, p); }

template <class T>
void Decode(const json& j, std::vector<T>& v, const std::string& p) {
    if (!j.is_array()) Bad(p, "an array", j);
    // A list in the file replaces the default list rather than adding to it, and an empty array
    // leaves it empty.
    v.clear();
    // Each element starts with its type's own defaults, so a row may leave out keys just as a
    // single structure may.
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) Decode(j[i], v[i], p + "[" + std::to_string(i) + "]");
}

}  // namespace

std::shared_ptr<SOCoreSource> SOCoreSource::FromJson(std::string_view text, const std::string& source, std::string& error) {
    // Parsing runs with exceptions turned off; a syntax error gives a discarded value, tested
    // next, instead of a throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = source + ": not valid JSON";
        return nullptr;
    }
    auto root = std::make_shared<SOCoreSource>();
    try {
        const std::string p = "SOCoreSource";
        Object(j, p);
        // The order of the sections decides which error is reported when several are bad, since
        // the first one ends the load.
        Field(j, "multilingualExcelData", root->multilingualExcelData, p);
        Field(j, "propExcelData", root->propExcelData, p);
        Field(j, "carsExcelData", root->carsExcelData, p);
        Field(j, "levelExcelData", root->levelExcelData, p);
        Field(j, "comConstant", root->comConstant, p);
        Field(j, "gameTotal_SO", root->gameTotal_SO, p);
        Field(j, "tweenEffects_SO", root->tweenEffects_SO, p);
        Field(j, "audioConfig", root->audioConfig, p);
    } catch (const ConfigError& e) {
        // The partly filled `root` is released on this return, so a caller gets either a fully
        // decoded configuration or null. `error` is written only on failure.
        error = source + ": " + e.text;
        return nullptr;
    }
    return root;
}

namespace {

// "#RRGGBB", "#RRGGBBAA" or one of the colour names the engine knows.
bool IsColourText(const std::string& s) {
    static const std::set<std::string> names = {"red",  "cyan",   "blue",    "darkblue", "lightblue", "purple",
                                                "yellow", "lime", "fuchsia", "white",    "silver",    "grey",
                                                "gray", "black",  "orange",  "brown",    "maroon",    "green",
                                                "olive", "navy",  "teal",    "aqua",     "magenta"};
    // Names match exactly and in lower case: "red" passes, "Red" does not. The Decode for Color
    // takes no names at all; this test is for colours kept as text, such as a level's fog.
    if (names.count(s)) return true;
    // Seven characters mean "#" with six digits, nine mean that an alpha pair follows.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

std::string Num(double v) {
    // to_string writes six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5". For 10 the
    // trimming stops at the point, which the next step removes, so the zero of "10" survives. A
    // value as small as 0.0000001 is shown as "0".
    std::string t = std::to_string(v);
    while (t.size() > 1 && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

}  // namespace

bool SOCoreSource::Validate(const std::string& source, std::string& error) const {
    // Returns false itself, so that each check can report and leave in one statement. Only the
    // first problem found is reported.
    auto fail = [&](const std::string& place, const std::string& problem) {
        error = source + ": " + place + ": " + problem;
        return false;
    };
    // An empty table has to be caught here, because the row loops below would pass it without a
    // single check.
    if (carsExcelData.items.empty()) return fail("carsExcelData.items", "the car table is empty");
    if (levelExcelData.items.empty()) return fail("levelExcelData.items", "the level table is empty");
    for (size_t i = 0; i < carsExcelData.items.size(); ++i) {
        const CarsExcelItem& car = carsExcelData.items[i];
        // Gives both the position and the id, since the two need not agree.
        const std::string place = "carsExcelData.items[" + std::to_string(i) + "] (car " + std::to_string(car.id) + ")";
        if (car.maxSpeed <= 0) return fail(place + ".maxSpeed", "must be above 0, is " + std::to_string(car.maxSpeed));
        if (car.acceleration <= 0)
            return fail(place + ".acceleration", "must be above 0, is " + std::to_string(car.acceleration));
        // Control and star count may be 0, unlike speed and acceleration above.
        if (car.control < 0) return fail(place + ".control", "must not be negative, is " + std::to_string(car.control));
        if (car.upStar < 0) return fail(place + ".upStar", "must not be negative, is " + std::to_string(car.upStar));
    }
    for (size_t i = 0; i < levelExcelData.items.size(); ++i) {
        const LevelExcelItem& level = levelExcelData.items[i];
        const std::string place = "levelExcelData.items[" + std::to_string(i) + "]";
        // Every opponent id has to be a row of the car table. An empty list passes.
        for (size_t k = 0; k < level.ai.size(); ++k)
            if (!carsExcelData.GetExcelItem(level.ai[k]))
                return fail(place + ".ai[" + std::to_string(k) + "]", "no car " + std::to_string(level.ai[k]) + " in the car table");
        // Fog colour and density are checked only when the fog is on, so a level without fog may
        // hold any text there.
        if (level.isFog && !IsColourText(level.fog))
            return fail(place + ".fog", "\"" + level.fog + "\" is not a colour (\"#RRGGBB\")");
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        // Both ends, 0 and 1, are allowed.
        if (level.isFog && !(level.density >= 0 && level.density <= 1))
            return fail(place + ".density", "must be from 0 to 1, is " + Num(level.density));
    }
    const GameTotal_SO& t = gameTotal_SO;
    // The checks from here on use the same negated form for the same reason; `car.maxSpeed <= 0`
    // above can do without it.
    if (!(t.maxspeed_limit > 0)) return fail("gameTotal_SO.maxspeed_limit", "must be above 0, is " + Num(t.maxspeed_limit));
    if (!(t.control_sensitivity > 0))
        return fail("gameTotal_SO.control_sensitivity", "must be above 0, is " + Num(t.control_sensitivity));
    if (!(t.control_limit >= 0)) return fail("gameTotal_SO.control_limit", "must not be negative, is " + Num(t.control_limit));
    // Both ends are excluded: 0.49 passes, 0 and 0.5 do not.
    if (!(t.respawnPercent > 0 && t.respawnPercent < 0.5f))
        return fail("gameTotal_SO.respawnPercent", "must be above 0 and below 0.5, is " + Num(t.respawnPercent));
    // `x` is the lower end and `y` the upper. (0.2, 0.2) passes as a range of one value, (0, 1)
    // fails on the lower end and (0.5, 0.3) on the order.
    if (!(t.aiSteer.x > 0 && t.aiSteer.y >= t.aiSteer.x))
        return fail("gameTotal_SO.aiSteer", "must be a range 0 < x <= y, is (" + Num(t.aiSteer.x) + ", " + Num(t.aiSteer.y) + ")");
    // These ids become the player's `currentCar` when a star is reached, so an id without a row
    // would leave the record pointing at a car that does not exist.
    for (size_t i = 0; i < t.raceUpGrade.size(); ++i)
        for (size_t k = 0; k < t.raceUpGrade[i].upCarID.size(); ++k)
            if (!carsExcelData.GetExcelItem(t.raceUpGrade[i].upCarID[k]))
                return fail("gameTotal_SO.raceUpGrade[" + std::to_string(i) + "].upCarID[" + std::to_string(k) + "]",
                            "no car " + std::to_string(t.raceUpGrade[i].upCarID[k]) + " in the car table");
    return true;
}

void SOCoreSource::RegisterAssetType() {
    // The file name is passed on as the source, so load errors begin with it. Only decoding
    // happens in this callback; the checks of Validate have to be asked for separately.
    ContentStore::RegisterAssetType<SOCoreSource>([](const std::string& text, const std::string& file, std::string& error) {
        return FromJson(text, file, error);
    });
}

}  // namespace nl
