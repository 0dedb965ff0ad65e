#pragma once
// A sprite: a rectangle of a texture (usually a part of an atlas) with an optional nine-slice
// border and its own pivot. Sprites of the game's atlases are found by "atlas/sprite" names.

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

namespace nl {

class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    /// The sprite's pixels in the texture (origin bottom-left), px.
    Rect rect;
    /// Nine-slice border: left, bottom, right, top, px (zero: not sliced).
    Vec4 border{0.0f};
    /// Pivot, fractions of the sprite's size.
    Vec2 pivot{0.5f};
    /// Pixels of the sprite per unit at native size.
    float pixelsPerUnit = 100;

    /// A sprite covering `rect` of `texture` (the whole texture when `rect` is empty).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = Rect{}, Vec2 pivot = Vec2(0.5f),
                                          float pixelsPerUnit = 100, Vec4 border = Vec4(0.0f));
    /// The sprite named "atlas/sprite" from the loaded or loadable atlases (SpriteAtlas), or null
    /// with a warning naming what is missing.
    static std::shared_ptr<Sprite> Find(const std::string& atlasAndSprite);

    /// The sprite's rectangle in texture coordinates 0..1.
    Rect uv() const;
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace nl
