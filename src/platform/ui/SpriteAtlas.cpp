/*
 * Reads atlas descriptions into sprites that share one texture, and keeps atlases in a
 * process-wide registry by name. Get looks in the registry first, then loads through the content
 * store, whose decoder calls Parse. Names that failed are remembered, so later requests return
 * null without another load or warning until Register or ClearRegistry drops them.
 */
#include "platform/ui/SpriteAtlas.h"

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/content/ContentStore.h"
#include "platform/core/Log.h"

namespace nl {
namespace {
struct Registry {
    std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases;
    std::set<std::string> missing;  // names already warned about
};
Registry& Reg() {
    static Registry r;
    return r;
}

// Succeeds only for an array of exactly n numbers. On failure `out` may be partly overwritten, so
// the caller must not go on with it.
bool ReadNumbers(const nlohmann::json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

void SpriteAtlas::AddSprite(std::shared_ptr<Sprite> sprite) {
    // The map's key is a copy of the name at this moment: renaming the sprite later does not move
    // it, and a second sprite of the same name replaces the first.
    if (sprite) sprites_[sprite->name] = std::move(sprite);
}

// The first bad entry fails the whole atlas, so a caller gets either every sprite or null. The
// result is not put in the registry here.
std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(const std::string& text, const std::string& folder, std::string& error) {
    // The false turns exceptions off: malformed text gives a discarded value, tested next.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "sprite atlas: not a JSON object";
        return nullptr;
    }
    if (!j.contains("name") || !j["name"].is_string() || !j.contains("texture") || !j["texture"].is_string()) {
        error = "sprite atlas: \"name\" and \"texture\" texts are needed";
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = j["name"].get<std::string>();
    const std::string image = (std::filesystem::path(folder) / j["texture"].get<std::string>()).string();
    atlas->texture = Texture::Load(image);
    if (!atlas->texture) {
        error = "sprite atlas \"" + atlas->name + "\": cannot read its image " + image;
        return nullptr;
    }
    atlas->texture->name = atlas->name;
    // A missing "sprites" key counts as an empty list and gives an atlas without sprites.
    const auto sprites = j.value("sprites", nlohmann::json::array());
    if (!sprites.is_array()) {
        error = "sprite atlas \"" + atlas->name + "\": \"sprites\" must be an array";
        return nullptr;
    }
    for (size_t i = 0; i < sprites.size(); ++i) {
        const auto& s = sprites[i];
        // The border and pivot keep these defaults, no border and the centre, when their keys are
        // absent.
        float r[4], b[4] = {0, 0, 0, 0}, p[2] = {0.5f, 0.5f};
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("rect") || !ReadNumbers(s["rect"], r, 4) ||
            (s.contains("border") && !ReadNumbers(s["border"], b, 4)) || (s.contains("pivot") && !ReadNumbers(s["pivot"], p, 2))) {
            error = "sprite atlas \"" + atlas->name + "\": sprite " + std::to_string(i) +
                    " needs a \"name\", a \"rect\" [x, y, w, h] and may have a \"border\" [l, b, r, t] and a \"pivot\" [x, y]";
            return nullptr;
        }
        // Touching the image's edge is allowed: in a 256 pixel wide image, x 224 with width 32
        // ends at 256 and passes, width 33 does not. Empty sizes are refused here because
        // Sprite::Create would widen them to the whole texture.
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > float(atlas->texture->width()) ||
            r[1] + r[3] > float(atlas->texture->height())) {
            error = "sprite atlas \"" + atlas->name + "\": sprite \"" + s["name"].get<std::string>() + "\" lies outside the image";
            return nullptr;
        }
        auto sprite = Sprite::Create(atlas->texture, Rect{r[0], r[1], r[2], r[3]}, Vec2(p[0], p[1]), s.value("pixelsPerUnit", 100.0f),
                                     Vec4(b[0], b[1], b[2], b[3]));
        sprite->name = s["name"].get<std::string>();
        atlas->AddSprite(sprite);
    }
    return atlas;
}

void SpriteAtlas::RegisterAssetType() {
    static bool done = false;
    if (done) return;
    done = true;
    ContentStore::RegisterAssetType<SpriteAtlas>([](const std::string& text, const std::string& file, std::string& error) {
        // The image path is relative to the folder of the description file.
        auto atlas = Parse(text, std::filesystem::path(file).parent_path().string(), error);
        if (!atlas) error = file + ": " + error;
        return atlas;
    });
}

void SpriteAtlas::Register(std::shared_ptr<SpriteAtlas> atlas) {
    if (!atlas) return;
    // Must come before the next line, which moves the pointer away and leaves `atlas` null.
    Reg().missing.erase(atlas->name);
    Reg().atlases[atlas->name] = std::move(atlas);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Get(const std::string& atlasName) {
    Registry& r = Reg();
    if (auto it = r.atlases.find(atlasName); it != r.atlases.end()) return it->second;
    if (r.missing.contains(atlasName)) return nullptr;
    // The decoder has to be known before the load below asks for this asset type.
    RegisterAssetType();
    const std::string address = kAddressPrefix + atlasName;
    if (ContentStore::Find(address) != nullptr) {
        ContentHandle h = ContentStore::LoadAssetAsync<SpriteAtlas>(address);
        // Blocks the caller until the load has ended, so the first request for an atlas can take
        // noticeably longer than later ones.
        h.WaitForCompletion();
        if (auto atlas = h.Result<SpriteAtlas>()) {
            // Filed under the name asked for, which need not equal the "name" inside the
            // description.
            r.atlases[atlasName] = atlas;
            return atlas;
        }
        Log::Warning("SpriteAtlas: \"" + address + "\" could not be loaded: " + h.OperationException());
    } else {
        Log::Warning("SpriteAtlas: no atlas \"" + atlasName + "\" (address \"" + address + "\" is not in the catalog)");
    }
    // Reached by both failures, not in the catalog and not loadable.
    r.missing.insert(atlasName);
    return nullptr;
}

// Also forgets the failed names, so they are tried and warned about again. Atlases still held
// elsewhere stay alive through their shared pointers.
void SpriteAtlas::ClearRegistry() {
    Reg().atlases.clear();
    Reg().missing.clear();
}

}  // namespace nl
