/*
 * Turns a folder of JSON recipes into checked car and level lists, then derives from them what a
 * race needs. Load has to succeed first: it fills the two lists, which the lookups, the config
 * tables and the car loader all read. A car's address ties the results together, since MakeConfig
 * writes it into each car row and the loader matches requests against it.
 */
#include "world/RaceContent.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "world/CarModelBuilder.h"

namespace nl {

namespace {
bool ReadFile(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}
}  // namespace

// A folder fixed at build time wins over the environment variable; with neither, the path is
// relative to the working directory.
std::string RaceContent::DefaultDir() {
#ifdef NL_RECIPE_DIR
    return NL_RECIPE_DIR;
#else
    const char* src = std::getenv("NL_SOURCE_DIR");
    return std::string(src ? src : ".") + "/content/recipes";
#endif
}

// Both lists are emptied first, so a failed load loses the earlier content and may leave part of
// the new.
bool RaceContent::Load(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    cars.clear();
    levels.clear();
    std::string text;
    if (!ReadFile(fs::path(dir) / "cars.json", text)) {
        error = dir + "/cars.json: cannot be read";
        return false;
    }
    cars = CarRecipe::ListFromJson(text, "cars.json", error);
    if (cars.empty()) return false;
    // With an error code, a missing folder yields an empty iteration instead of an exception, and
    // the check after the loop reports it.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(dir) / "levels", ec)) {
        if (e.path().extension() != ".json") continue;
        if (!ReadFile(e.path(), text)) {
            error = e.path().string() + ": cannot be read";
            return false;
        }
        auto r = TrackRecipe::FromJson(text, e.path().filename().string(), error);
        if (!r) return false;
        levels.push_back(*r);
    }
    if (ec || levels.empty()) {
        error = dir + "/levels: no level recipes";
        return false;
    }
    // Directory order is unspecified, so the level number, not the file name, decides the order.
    std::sort(levels.begin(), levels.end(), [](const TrackRecipe& a, const TrackRecipe& b) { return a.level < b.level; });
    // Opponents must be cars of cars.json.
    for (const TrackRecipe& l : levels)
        for (size_t i = 0; i < l.opponents.size(); ++i)
            if (!Car(l.opponents[i])) {
                error = "Level" + std::to_string(l.level) + ".json: opponents[" + std::to_string(i) + "]: no car " +
                        std::to_string(l.opponents[i]) + " in cars.json";
                return false;
            }
    return true;
}

// The pointer leads into `cars`, so another Load or any change to that list can leave it dangling.
// With duplicate ids the first car wins.
const CarRecipe* RaceContent::Car(int id) const {
    for (const auto& c : cars)
        if (c.id == id) return &c;
    return nullptr;
}

const CarRecipe* RaceContent::CarByAddress(const std::string& address) const {
    for (const auto& c : cars)
        if (c.address == address) return &c;
    return nullptr;
}

std::shared_ptr<SOCoreSource> RaceContent::MakeConfig() const {
    auto core = std::make_shared<SOCoreSource>();
    for (const auto& c : cars) {
        CarsExcelItem row;
        row.id = c.id;
        row.namer = c.namer;
        row.prefab3d = c.address;
        row.control = c.control;
        row.maxSpeed = c.maxSpeed;
        row.acceleration = c.acceleration;
        core->carsExcelData.items.push_back(row);
    }
    for (const auto& l : levels) {
        LevelExcelItem row;
        // Recipes count levels from 1 and table ids from 0: level 3 gets id 2.
        row.id = l.level - 1;
        row.ai = l.opponents;
        row.isFog = l.isFog;
        row.fog = l.fog;
        row.density = l.density;
        core->levelExcelData.items.push_back(row);
    }
    GameTotal_SO& total = core->gameTotal_SO;
    total.control_limit = 600;
    total.control_sensitivity = 100;
    total.explosionForce = 5000;
    total.aiSteer = {2, 5};
    total.raceColors = {Color(0.95f, 0.3f, 0.2f, 1), Color(0.2f, 0.55f, 0.95f, 1), Color(0.98f, 0.8f, 0.15f, 1),
                        Color(0.3f, 0.85f, 0.4f, 1), Color(0.75f, 0.35f, 0.9f, 1)};
    return core;
}

Game_SceneCtrl::CarLoader RaceContent::MakeCarLoader() const {
    // The loader shares its own copy of the recipes, so it can outlive this object and does not
    // see a later Load.
    auto recipes = std::make_shared<std::vector<CarRecipe>>(cars);
    return [recipes](const LoadCar& entry, std::function<void(GameObject*)> done) {
        for (const auto& c : *recipes)
            if (c.address == entry.ab_carPath) {
                done(CarModelBuilder::Build(c));
                return;
            }
        // An unknown address still calls `done`, with null, so the caller is not left waiting.
        Log::Error("RaceContent: no car model at " + entry.ab_carPath);
        done(nullptr);
    };
}

}  // namespace nl
