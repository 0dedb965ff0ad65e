#pragma once
// Sprites by atlas: the game's atlases are content assets at "SpriteAtlas/" + atlas name. The
// boot hands over the sprite-atlas source, which files every atlas by name; an atlas it does not
// list is loaded on first use and kept the same way.

#include <map>
#include <memory>
#include <string>

#include "frame/SingtonMgr.h"
#include "ui/AtlasName.h"

namespace nl {

class SOAtlasSource;
class Sprite;
class SpriteAtlas;

class AtlasMgr : public SingtonMgr<AtlasMgr> {
public:
    /// Address prefix of the atlases.
    static constexpr const char* path = "SpriteAtlas/";
    /// Atlases by their object name.
    std::map<std::string, std::shared_ptr<SpriteAtlas>> soAtlasSource;
    /// The atlas of the player's language (localised labels), when one is set.
    std::shared_ptr<SpriteAtlas> languageAtlas;

    /// The boot's sprite-atlas source; null before it has loaded.
    std::shared_ptr<SOAtlasSource> atlasSource;

    /// Keeps the sprite-atlas source, initialises it and files its atlases by name.
    void SetAtlasSource(std::shared_ptr<SOAtlasSource> source);
    /// The sprite of that name in the atlas, or null when the atlas is unknown (or has no such
    /// sprite): the caller keeps its own sprite.
    std::shared_ptr<Sprite> GetSprite(AtlasName atlas, const std::string& sprite);
};

}  // namespace nl
