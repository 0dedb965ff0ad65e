// nl_spritegen RECIPE OUT_DIR — draws the game's UI sprites from the recipe (content/recipes/
// sprites.json: atlases, each with its sprites' kind, size, colours and nine-slice border), packs
// each atlas into one PNG and writes beside it the atlas description ("<atlas>.spriteatlas") and
// a catalog.json listing the atlases at the addresses "SpriteAtlas/<atlas>".
// nl_spritegen --icon OUT.png SIZE — paints the game's desktop icon, SIZE × SIZE px.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image_write.h>
#include <stb_rect_pack.h>

#include "GameIcon.h"
#include "SpriteArt.h"

namespace fs = std::filesystem;
using nlohmann::json;
using spritegen::SpritePainter;
using spritegen::SpriteRecipe;

namespace {

constexpr int kPadding = 2;  // transparent pixels around every sprite, so filtering never bleeds

// Returns false so that a bool function can report and leave in one statement; main picks its own
// exit code instead.
bool Fail(const std::string& what) {
    std::fprintf(stderr, "nl_spritegen: %s\n", what.c_str());
    return false;
}

// Fills `r` from one sprite entry, leaving the SpriteRecipe defaults for absent optional keys. On
// false, `error` holds the reason and `r` may be half filled.
bool ReadRecipe(const json& j, SpriteRecipe& r, std::string& error) {
    // Each `contains` must come before its `[]`, because reading a missing key of a const json
    // object is undefined.
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("kind") || !j["kind"].is_string()) {
        error = "a sprite needs a \"name\" and a \"kind\"";
        return false;
    }
    r.name = j["name"];
    r.kind = j["kind"];
    if (auto s = j.find("size"); s != j.end()) {
        if (!s->is_array() || s->size() != 2 || !(*s)[0].is_number_integer() || !(*s)[1].is_number_integer()) {
            error = r.name + ": \"size\" must be [width, height]";
            return false;
        }
        r.width = (*s)[0];
        r.height = (*s)[1];
    }
    // Checked outside the "size" branch so that it covers every recipe before a painter allocates
    // its pixels.
    if (r.width < 4 || r.height < 4 || r.width > 512 || r.height > 512) {
        error = r.name + ": sizes are 4..512 px";
        return false;
    }
    for (const auto& c : j.value("colors", json::array())) {
        if (!c.is_string()) {
            error = r.name + ": colours are \"#RRGGBB\" texts";
            return false;
        }
        // A text that is not a colour does not fail the recipe: Hex turns it into magenta, which
        // shows up in the sprite.
        r.colors.push_back(spritegen::Hex(c.get<std::string>().c_str()));
    }
    r.border = j.value("border", 0);
    r.off = j.value("off", false);
    r.number = j.value("number", 0);
    // Two borders must be smaller than the shorter side: a 64 × 32 sprite may have 15, while 16
    // would use up the whole height.
    if (r.border < 0 || r.border * 2 >= std::min(r.width, r.height)) {
        error = r.name + ": the border must leave a middle";
        return false;
    }
    return true;
}

// Draws all sprites in memory first, then packs, copies and writes. A bad recipe, an unknown kind
// or a full atlas therefore stops before any file of this atlas is written, and the catalog entry
// is added only once both files are done.
bool BuildAtlas(const json& a, const fs::path& out, json& catalog) {
    if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("sprites") || !a["sprites"].is_array())
        return Fail("an atlas needs a \"name\" and \"sprites\"");
    const std::string name = a["name"];
    const int size = a.value("size", 1024);
    std::vector<SpriteRecipe> recipes;
    std::vector<std::vector<uint8_t>> pixels;
    for (const auto& s : a["sprites"]) {
        SpriteRecipe r;
        std::string error;
        if (!ReadRecipe(s, r, error)) return Fail(name + ": " + error);
        SpritePainter p(r.width, r.height);
        if (!spritegen::DrawSprite(r, p)) return Fail(name + "/" + r.name + ": unknown kind \"" + r.kind + "\"");
        // `recipes` and `pixels` grow together, so one index serves both.
        recipes.push_back(r);
        pixels.push_back(p.Bytes());
    }
    std::vector<stbrp_rect> rects(recipes.size());
    for (size_t i = 0; i < recipes.size(); ++i) {
        // The id carries that index through the packer, so the copy below does not depend on the
        // order of the rects.
        rects[i].id = int(i);
        // Padding goes on both sides: a 64 px sprite takes 68 px, and neighbours end up at least 4
        // px apart.
        rects[i].w = recipes[i].width + 2 * kPadding;
        rects[i].h = recipes[i].height + 2 * kPadding;
    }
    stbrp_context ctx;
    // One node per pixel of width lets the packer place rects without rounding their widths up.
    // The nodes must stay alive until packing is done.
    std::vector<stbrp_node> nodes(static_cast<size_t>(size));
    stbrp_init_target(&ctx, size, size, nodes.data(), int(nodes.size()));
    if (!stbrp_pack_rects(&ctx, rects.data(), int(rects.size()))) return Fail(name + ": the sprites do not fit in " + std::to_string(size) + " px");

    // Starts fully transparent, which is what leaves the padding clear: only sprite pixels are
    // copied in.
    std::vector<uint8_t> image(size_t(size) * size_t(size) * 4, 0);
    json sprites = json::array();
    for (const stbrp_rect& pr : rects) {
        const SpriteRecipe& r = recipes[size_t(pr.id)];
        const int x0 = pr.x + kPadding, y0 = pr.y + kPadding;  // top-left, y down
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                for (int k = 0; k < 4; ++k)
                    image[(size_t(y0 + y) * size_t(size) + size_t(x0 + x)) * 4 + size_t(k)] =
                        pixels[size_t(pr.id)][(size_t(y) * size_t(r.width) + size_t(x)) * 4 + size_t(k)];
        // The packer counts y from the top, the description from the bottom. In a 1024 px atlas, a
        // 64 px high sprite at y0 = 2 gets 1024 - 2 - 64 = 958.
        json s = {{"name", r.name}, {"rect", {x0, size - y0 - r.height, r.width, r.height}}};
        if (r.border > 0) s["border"] = {r.border, r.border, r.border, r.border};
        sprites.push_back(s);
    }
    const std::string png = name + ".png";
    // Neither the PNG writer nor ofstream creates folders, so this has to come first.
    fs::create_directories(out / "SpriteAtlas");
    if (!stbi_write_png((out / "SpriteAtlas" / png).string().c_str(), size, size, 4, image.data(), size * 4))
        return Fail("cannot write " + (out / "SpriteAtlas" / png).string());
    std::ofstream desc(out / "SpriteAtlas" / (name + ".spriteatlas"));
    desc << json{{"name", name}, {"texture", png}, {"sprites", sprites}}.dump(1) << "\n";
    if (!desc) return Fail("cannot write the description of " + name);
    // The file path is relative to the output folder, where main puts catalog.json.
    catalog["entries"].push_back(
        {{"address", "SpriteAtlas/" + name}, {"file", "SpriteAtlas/" + name + ".spriteatlas"}, {"type", "SpriteAtlas"}, {"labels", {"ui"}}});
    std::printf("nl_spritegen: %s: %zu sprites in %d×%d\n", name.c_str(), recipes.size(), size, size);
    return true;
}

}  // namespace

// Exit codes: 0 when done, 2 for wrong arguments or icon size, 1 when reading, building or writing
// fails.
int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--icon") {
        // atoi gives 0 for a text that is no number, which the range check then refuses.
        const int size = std::atoi(argv[3]);
        if (size < 16 || size > 1024) {
            Fail("the icon is 16..1024 px");
            return 2;
        }
        SpritePainter p(size, size);
        spritegen::DrawGameIcon(p);
        const std::vector<uint8_t> bytes = p.Bytes();
        if (!stbi_write_png(argv[2], size, size, 4, bytes.data(), size * 4)) {
            Fail(std::string("cannot write ") + argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: nl_spritegen RECIPE.json OUT_DIR\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    // With exceptions turned off, malformed JSON comes back as a discarded value, tested below.
    const json recipe = json::parse(in, nullptr, false);
    if (!in || recipe.is_discarded() || !recipe.is_object() || !recipe.contains("atlases") || !recipe["atlases"].is_array()) {
        Fail(std::string(argv[1]) + ": not a sprite recipe ({\"atlases\": [...]})");
        return 1;
    }
    const fs::path out = argv[2];
    json catalog = {{"entries", json::array()}};
    // The first failing atlas ends the run before catalog.json is written; files of earlier
    // atlases stay on disk.
    for (const auto& a : recipe["atlases"])
        if (!BuildAtlas(a, out, catalog)) return 1;
    std::ofstream cat(out / "catalog.json");
    cat << catalog.dump(1) << "\n";
    return cat ? 0 : 1;
}
