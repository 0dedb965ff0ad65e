/*
 * Caches sprite atlases by name, filled in bulk from a source or one at a time on lookup.
 */
#include "ui/AtlasMgr.h"

#include "platform/ui/Sprite.h"
#include "ui/SOAtlasSource.h"
#include "platform/ui/SpriteAtlas.h"

namespace nl {

void AtlasMgr::SetAtlasSource(std::shared_ptr<SOAtlasSource> source) {
    atlasSource = std::move(source);
    if (!atlasSource) return;
    atlasSource->Init();
    // The source's atlases replace entries of the same name; other entries stay.
    for (const auto& [name, atlas] : atlasSource->atlasDic) soAtlasSource.insert_or_assign(name, atlas);
}

std::shared_ptr<Sprite> AtlasMgr::GetSprite(AtlasName atlas, const std::string& sprite) {
    const std::string atlasName = AtlasNameText(atlas);
    auto it = soAtlasSource.find(atlasName);
    if (it == soAtlasSource.end() || !it->second) {
        std::shared_ptr<SpriteAtlas> loaded = SpriteAtlas::Get(atlasName);
        // A failed load is not stored, so the next request tries again.
        if (!loaded) return nullptr;
        it = soAtlasSource.insert_or_assign(atlasName, loaded).first;
    }
    return it->second->GetSprite(sprite);
}

}  // namespace nl
