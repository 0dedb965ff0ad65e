#pragma once
// A sprite atlas: one texture holding many sprites, found by name. Atlases are content assets
// (type "SpriteAtlas", file `<name>.spriteatlas`, a JSON description beside its PNG):
//
//     {"name": "atlas_status", "texture": "atlas_status.png",
//      "sprites": [{"name": "coin_icon", "rect": [x, y, w, h], "border": [l, b, r, t], "pivot": [0.5, 0.5]}]}
//
// rects in pixels from the image's lower-left corner. Atlases loaded once stay known by name
// (Get); Get loads an atlas from the content store at the address "SpriteAtlas/<name>" the first
// time it is asked for.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace nl {

class SpriteAtlas {
public:
    static constexpr const char* kAssetTypeName = "SpriteAtlas";
    /// Address prefix of the game's atlases in the content store.
    static constexpr const char* kAddressPrefix = "SpriteAtlas/";

    std::string name;
    std::shared_ptr<Texture> texture;

    /// The sprite of that name, or null.
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
    /// Names of every sprite, sorted.
    std::vector<std::string> SpriteNames() const;
    int spriteCount() const { return int(sprites_.size()); }
    void AddSprite(std::shared_ptr<Sprite> sprite);

    /// Reads a description (JSON text) whose image lies in `folder`; null with `error` when the
    /// text or the image cannot be read.
    static std::shared_ptr<SpriteAtlas> Parse(const std::string& text, const std::string& folder, std::string& error);
    /// Registers the content store's decoder of "SpriteAtlas" files (idempotent).
    static void RegisterAssetType();

    /// Keeps `atlas` known under its name (replacing one of the same name).
    static void Register(std::shared_ptr<SpriteAtlas> atlas);
    /// The atlas of that name: a registered one, else loaded from the content store; null (and a
    /// warning once per name) when neither has it.
    static std::shared_ptr<SpriteAtlas> Get(const std::string& atlasName);
    /// Forgets every registered atlas (tests).
    static void ClearRegistry();

private:
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace nl
