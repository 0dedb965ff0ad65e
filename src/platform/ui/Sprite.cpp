/*
 * Builds sprites with usable defaults, resolves "atlas/sprite" names through SpriteAtlas, and
 * converts pixel rectangles to texture coordinates.
 */
#include "platform/ui/Sprite.h"

#include "platform/core/Log.h"
#include "platform/ui/SpriteAtlas.h"

namespace nl {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       Vec4 border) {
    auto s = std::make_shared<Sprite>();
    if (texture && (rect.width <= 0 || rect.height <= 0)) rect = Rect{0, 0, float(texture->width()), float(texture->height())};
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // Zero or a negative number falls back to 100, so the stored value is positive.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->border = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Find(const std::string& path) {
    // Split at the last slash, so the atlas name may hold slashes itself: "ui/icons/coin" is
    // sprite "coin" of atlas "ui/icons".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) {
        Log::Warning("Sprite: \"" + path + "\" is not an \"atlas/sprite\" name");
        return nullptr;
    }
    auto atlas = SpriteAtlas::Get(path.substr(0, slash));
    // SpriteAtlas::Get gives its own warning for an unknown atlas.
    if (!atlas) return nullptr;
    auto sprite = atlas->GetSprite(path.substr(slash + 1));
    if (!sprite) Log::Warning("Sprite: atlas \"" + atlas->name + "\" has no sprite \"" + path.substr(slash + 1) + "\"");
    return sprite;
}

Rect Sprite::uv() const {
    if (!texture) return Rect{0, 0, 1, 1};
    const float w = float(texture->width()), h = float(texture->height());
    // In a 128 x 64 texture, the rectangle 64, 0, 32, 32 becomes 0.5, 0, 0.25, 0.5.
    return Rect{rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace nl
