#include "ui/AtlasMgr.h"

#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

namespace nl {

std::shared_ptr<Sprite> AtlasMgr::GetSprite(AtlasName atlas, const std::string& sprite) {
    const std::string atlasName = AtlasNameText(atlas);
    auto it = soAtlasSource.find(atlasName);
    if (it == soAtlasSource.end() || !it->second) {
        std::shared_ptr<SpriteAtlas> loaded = SpriteAtlas::Get(atlasName);
        if (!loaded) return nullptr;
        it = soAtlasSource.insert_or_assign(atlasName, loaded).first;
    }
    return it->second->GetSprite(sprite);
}

}  // namespace nl
