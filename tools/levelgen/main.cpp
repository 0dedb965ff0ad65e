// levelgen: turns the committed track and car recipes into addressable content — one scene per
// level ("Assets/QR7740/Scenes/Levels/LevelN.scene"), one template per car model (the car table's
// prefab3d addresses), "UI_Car" and the hover racer model — with a catalog.json of its own.
//
//     levelgen --recipes DIR --out DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "world/RaceContent.h"

using namespace nl;
namespace fs = std::filesystem;

namespace {

// The text goes to a sibling file, "Level3.scene.tmp" for "Level3.scene", which then takes the
// final name by a rename. A failed write therefore leaves an earlier output as it was instead of
// half overwritten.
bool Write(const fs::path& file, const std::string& text) {
    std::error_code ec;
    // ec is not read after this call; if the folder is still missing, opening the temporary file
    // fails and that is what the caller learns.
    fs::create_directories(file.parent_path(), ec);
    const fs::path tmp = file.string() + ".tmp";
    {
        // The inner block closes the stream before the rename. Binary mode keeps the line ends as
        // they are on every platform.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    fs::rename(tmp, file, ec);
    return !ec;
}

// Wraps a single car in an object with a one-element "cars" array. ordered_json keeps the keys in
// the order they are set, so the same car gives the same text on each run.
nlohmann::ordered_json CarJson(const CarRecipe& c) {
    nlohmann::ordered_json j;
    j["id"] = c.id;
    j["line"] = c.line;
    j["star"] = c.star;
    j["namer"] = c.namer;
    j["address"] = c.address;
    j["maxSpeed"] = c.maxSpeed;
    j["control"] = c.control;
    j["acceleration"] = c.acceleration;
    j["color"] = c.color;
    return {{"cars", nlohmann::ordered_json::array({j})}};
}

std::string FileOf(const std::string& address) { return address; }

}  // namespace

int main(int argc, char** argv) {
    std::string recipes, out;
    // Arguments are read in pairs, and a last flag without a value is left out: with "--recipes r
    // --out" the loop stops at i = 3, out stays empty and the usage text follows. Pairs with
    // another flag are skipped.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--recipes") recipes = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
    }
    if (recipes.empty() || out.empty()) {
        std::fprintf(stderr, "usage: levelgen --recipes DIR --out DIR\n");
        return 2;
    }
    RaceContent content;
    std::string error;
    // The loaded content supplies the cars and the counts of the last message. The level files are
    // read once more below, because the scenes carry their raw text.
    if (!content.Load(recipes, error)) {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        return 2;
    }
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    // Levels: the recipe text rides in the scene's assembler.
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(recipes) / "levels")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        // The extra parentheses around the first iterator make this a variable; without them the
        // line would declare a function.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Parsing stops the run on a bad recipe and yields the level number. That number, not the
        // recipe's file name, decides the scene's name and address.
        auto r = TrackRecipe::FromJson(text, e.path().filename().string(), error);
        if (!r) {
            std::fprintf(stderr, "levelgen: %s\n", error.c_str());
            return 2;
        }
        const std::string address = "Assets/QR7740/Scenes/Levels/Level" + std::to_string(r->level) + ".scene";
        nlohmann::ordered_json node;
        node["name"] = "Level" + std::to_string(r->level);
        // The JSON library reads a brace list of string-led pairs as an object, so the additional
        // outer braces are what makes "components" an array holding one object.
        node["components"] = {{{"type", "LevelAssembler"}, {"fields", {{"recipe", text}}}}};
        if (!Write(fs::path(out) / FileOf(address), nlohmann::ordered_json{{"roots", {node}}}.dump(1))) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", address.c_str());
            return 2;
        }
        entries.push_back({{"address", address}, {"file", FileOf(address)}, {"type", "Scene"}, {"labels", {"levels"}}});
    }
    // Car models, and the nitro offer's preview of the first car.
    for (const CarRecipe& c : content.cars) {
        nlohmann::ordered_json node;
        node["name"] = "Car_" + std::to_string(c.id);
        // The recipe is stored as a string of JSON inside the JSON, hence the dump() here and a
        // second one when the node is written. Unlike a scene, the node is the file's top level,
        // without "roots".
        node["components"] = {{{"type", "CarAssembler"}, {"fields", {{"recipe", CarJson(c).dump()}}}}};
        if (!Write(fs::path(out) / FileOf(c.address), node.dump(1))) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", c.address.c_str());
            return 2;
        }
        entries.push_back({{"address", c.address}, {"file", FileOf(c.address)}, {"type", "GameObject"}, {"labels", {"cars"}}});
    }
    {
        // Here the address and the file differ: the catalog entry maps the short "UI_Car" to this
        // path. The model is built from the first car, so the content needs at least one.
        const std::string file = "Assets/QR7740/Prefabs/UI_Car.prefab";
        nlohmann::ordered_json node;
        node["name"] = "UI_Car";
        node["components"] = {
            {{"type", "CarAssembler"}, {"fields", {{"recipe", CarJson(content.cars.front()).dump()}, {"preview", true}}}}};
        if (!Write(fs::path(out) / file, node.dump(1))) return 2;
        entries.push_back({{"address", "UI_Car"}, {"file", file}, {"type", "GameObject"}, {"labels", {"cars"}}});
    }
    {
        // The hover racer model (levels with hover racers build theirs from the same builder).
        const std::string address = "Assets/QR7740/Prefabs/Hover/HoverRacer.prefab";
        nlohmann::ordered_json node;
        node["name"] = "HoverRacer";
        node["components"] = {{{"type", "HoverAssembler"}, {"fields", {{"paint", "#1EC8E6"}, {"glow", "#7CF9FF"}}}}};
        if (!Write(fs::path(out) / address, node.dump(1))) return 2;
        entries.push_back({{"address", address}, {"file", address}, {"type", "GameObject"}, {"labels", {"hovers"}}});
    }
    // The catalog comes last, so its entries name files that have been written. An earlier failure
    // returns before this point and leaves a previous catalog in place.
    if (!Write(fs::path(out) / "catalog.json", nlohmann::ordered_json{{"entries", entries}}.dump(1))) {
        std::fprintf(stderr, "levelgen: cannot write the catalog\n");
        return 2;
    }
    std::printf("levelgen: %zu levels, %zu car models, UI_Car -> %s\n", content.levels.size(), content.cars.size(),
                out.c_str());
    return 0;
}
