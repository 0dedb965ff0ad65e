#pragma once
// Sprites by atlas: the game's atlases are content assets at "SpriteAtlas/" + atlas name, loaded
// on first use and kept in `soAtlasSource` by name.

#include <map>
#include <memory>
#include <string>

#include "frame/SingtonMgr.h"
#include "ui/AtlasName.h"

namespace nl {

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

    /// The sprite of that name in the atlas, or null when the atlas is unknown (or has no such
    /// sprite): the caller keeps its own sprite.
    std::shared_ptr<Sprite> GetSprite(AtlasName atlas, const std::string& sprite);
};

}  // namespace nl
