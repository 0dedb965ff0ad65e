/*
 * Turns an image's settings into textured triangles for its rectangle. The mesh check first
 * resolves a changed sprite name, then compares a snapshot of the inputs with the one stored at
 * the last build. PopulateMesh picks a builder by type, fitting the rectangle to the sprite's
 * aspect for the simple and filled types. The sliced and tiled builders share one scale from
 * sprite pixels to canvas units, and the radial fills rest on the two angle helpers at the top.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace nl {
namespace {

// Where a ray from `c` at `deg` degrees leaves the rectangle `r` (c inside or on its edge).
Vec2 RayExit(const Rect& r, Vec2 c, float deg) {
    // Each axis the ray moves along gives the distance to the side ahead, and the nearest side
    // wins. From the centre (50, 25) of a 100 x 50 rectangle at 0 degrees, only the right side
    // counts: t = 50, so the exit is (100, 25).
    const float a = glm::radians(deg);
    const Vec2 d(std::cos(a), std::sin(a));
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
    if (t > 1e8f) t = 0;
    return c + d * std::max(0.0f, t);
}

// Degrees from `from` to `to` going in the direction of `sign` (+1 counter-clockwise), 0..360.
float AngleAlong(float from, float to, float sign) {
    // Going from 90 to 0 with sign -1 gives 90. From -90 to 135 with sign -1 gives -225, which the
    // last step lifts to 135.
    float d = (to - from) * sign;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    return d;
}

}  // namespace

Image::Inputs Image::Current() const {
    // The values are positional and must keep the member order of Inputs. The sprite is compared
    // by address, so editing a Sprite in place does not count as a change here.
    return Inputs{sprite.get(), type, preserveAspect, fillCenter, fillClockwise, fillMethod, fillAmount, pixelsPerUnitMultiplier,
                  fillOrigin};
}

void Image::ResolveSpriteName() {
    if (spriteName == resolvedName_) return;
    // Recorded before the lookup, so a name that is not found is not searched again on every
    // check. A failed or empty name leaves the current sprite in place.
    resolvedName_ = spriteName;
    if (!spriteName.empty())
        if (auto s = Sprite::Find(spriteName)) sprite = s;
}

void Image::Awake() {
    Graphic::Awake();
    ResolveSpriteName();
}

bool Image::SetSprite(const std::string& atlasAndSprite) {
    auto s = Sprite::Find(atlasAndSprite);
    if (!s) return false;
    sprite = s;
    // Setting both names together keeps the next ResolveSpriteName from looking the same sprite up
    // again.
    spriteName = resolvedName_ = atlasAndSprite;
    return true;
}

bool Image::MeshInputsChanged() {
    // Must come before the comparison, so that a new name shows up as a different sprite pointer
    // in this same check.
    ResolveSpriteName();
    return Graphic::MeshInputsChanged() || !(Current() == built_);
}

void Image::RememberMeshInputs() {
    Graphic::RememberMeshInputs();
    built_ = Current();
}

const std::shared_ptr<Texture>& Image::mainTexture() const {
    // A sprite's texture is returned even when it is null; the base texture is used only without a
    // sprite.
    if (sprite) return sprite->texture;
    return Graphic::mainTexture();
}

Vec2 Image::NativeSize() const {
    if (!sprite) return Vec2(0.0f);
    const Canvas* c = canvas();
    const float ref = c ? c->referencePixelsPerUnit : 100.0f;
    // With a reference of 100 and a sprite at 50 pixels per unit, 64 pixels become 128 canvas
    // units.
    return Vec2(sprite->rect.width, sprite->rect.height) * (ref / sprite->pixelsPerUnit);
}

void Image::SetNativeSize() {
    ResolveSpriteName();
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // With both anchors at one point the size delta is the full size; with stretched anchors it
    // would be added to the parent's span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(NativeSize());
}

float Image::BorderScale() const {
    const Canvas* c = canvas();
    const float ref = c ? c->referencePixelsPerUnit : 100.0f;
    // Canvas units per sprite pixel. The floor of 0.01 keeps a zero or negative multiplier from
    // collapsing or flipping borders and tiles.
    return (ref / (sprite ? sprite->pixelsPerUnit : 100.0f)) * std::max(0.01f, pixelsPerUnitMultiplier);
}

Rect Image::FitAspect(const Rect& r) const {
    if (!preserveAspect || !sprite || sprite->rect.height <= 0 || r.height <= 0) return r;
    // A square sprite in a 200 x 100 rectangle has want = 1 and have = 2, so the width drops to
    // 100 and x moves right by 50 to centre it.
    const float want = sprite->rect.width / sprite->rect.height, have = r.width / r.height;
    Rect out = r;
    if (have > want) {
        out.width = r.height * want;
        out.x = r.x + (r.width - out.width) * 0.5f;
    } else {
        out.height = r.width / want;
        out.y = r.y + (r.height - out.height) * 0.5f;
    }
    return out;
}

void Image::PopulateMesh(std::vector<UiVertex>& out, const MeshContext& ctx) {
    if (ctx.rect.width <= 0 || ctx.rect.height <= 0) return;
    switch (type) {
        case ImageType::Sliced:
            // Without a border there is nothing to slice, so the sprite stretches over the whole
            // rectangle; preserveAspect is not applied on this path.
            if (sprite && sprite->hasBorder()) return PopulateSliced(out, ctx.rect);
            return PopulateSimple(out, ctx.rect);
        case ImageType::Tiled: return PopulateTiled(out, ctx.rect);
        case ImageType::Filled: return PopulateFilled(out, FitAspect(ctx.rect));
        case ImageType::Simple:
        default: return PopulateSimple(out, FitAspect(ctx.rect));
    }
}

void Image::PopulateSimple(std::vector<UiVertex>& out, Rect r) const {
    AddQuad(out, r, sprite ? sprite->uv() : Rect{0, 0, 1, 1}, color);
}

void Image::PopulateSliced(std::vector<UiVertex>& out, const Rect& r) const {
    const Rect uv = sprite->uv();
    const float tw = float(sprite->texture ? sprite->texture->width() : 1), th = float(sprite->texture ? sprite->texture->height() : 1);
    const float k = BorderScale();
    // Border sizes in canvas units, shrunk together when the rectangle cannot hold them.
    float l = sprite->border.x * k, b = sprite->border.y * k, rr = sprite->border.z * k, t = sprite->border.w * k;
    // Both sides shrink by one factor, which keeps their proportion. With l = 30, rr = 10 and a
    // width of 20, s is 0.5: the borders become 15 and 5, and the middle column has no width left.
    if (l + rr > r.width && l + rr > 0) {
        const float s = r.width / (l + rr);
        l *= s;
        rr *= s;
    }
    if (b + t > r.height && b + t > 0) {
        const float s = r.height / (b + t);
        b *= s;
        t *= s;
    }
    const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    // The texture cuts use the border in sprite pixels, not the scaled l, b, rr and t, so a
    // shrunken border still shows its whole artwork.
    const float us[4] = {uv.x, uv.x + sprite->border.x / tw, uv.xMax() - sprite->border.z / tw, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + sprite->border.y / th, uv.yMax() - sprite->border.w / th, uv.yMax()};
    for (int yi = 0; yi < 3; ++yi) {
        for (int xi = 0; xi < 3; ++xi) {
            if (xi == 1 && yi == 1 && !fillCenter) continue;
            if (xs[xi + 1] - xs[xi] <= 0 || ys[yi + 1] - ys[yi] <= 0) continue;
            AddQuad(out, Rect{xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]},
                    Rect{us[xi], vs[yi], us[xi + 1] - us[xi], vs[yi + 1] - vs[yi]}, color);
        }
    }
}

void Image::PopulateTiled(std::vector<UiVertex>& out, const Rect& r) const {
    if (!sprite) return PopulateSimple(out, r);
    const Rect uv = sprite->uv();
    const float k = BorderScale();
    // The minimum of one unit guarantees that the loops below advance and that the tile count
    // stays finite.
    const float tileW = std::max(1.0f, sprite->rect.width * k), tileH = std::max(1.0f, sprite->rect.height * k);
    // Far too many tiles for a UI rectangle: stretch instead.
    if ((r.width / tileW) * (r.height / tileH) > 4096) return PopulateSimple(out, r);
    // Tiles run from the lower-left corner, and the last in a row or column is cropped in position
    // and texture alike: at width 250 with tiles of 100, the third is 50 wide and shows half the
    // sprite. The small margin avoids a sliver tile caused by rounding.
    for (float y = r.y; y < r.yMax() - 1e-3f; y += tileH) {
        const float h = std::min(tileH, r.yMax() - y);
        for (float x = r.x; x < r.xMax() - 1e-3f; x += tileW) {
            const float w = std::min(tileW, r.xMax() - x);
            AddQuad(out, Rect{x, y, w, h}, Rect{uv.x, uv.y, uv.width * (w / tileW), uv.height * (h / tileH)}, color);
        }
    }
}

void Image::PopulateFilled(std::vector<UiVertex>& out, Rect r) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    const Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        // Rectangle and texture area are cut by the same share, so the sprite is uncovered rather
        // than squeezed. At width 200, amount 0.25 and origin 1, the quad is 50 wide and starts
        // 150 from the left.
        Rect pr = r, pu = uv;
        if (fillMethod == FillMethod::Horizontal) {
            pr.width = r.width * amount;
            pu.width = uv.width * amount;
            if (fillOrigin == 1) {
                pr.x = r.xMax() - pr.width;
                pu.x = uv.xMax() - pu.width;
            }
        } else {
            pr.height = r.height * amount;
            pu.height = uv.height * amount;
            if (fillOrigin == 1) {
                pr.y = r.yMax() - pr.height;
                pu.y = uv.yMax() - pu.height;
            }
        }
        AddQuad(out, pr, pu, color);
        return;
    }
    // Radial fills: a fan from the centre point along the rectangle's edge.
    Vec2 c;
    float start = 0, sweep = 0;
    // The origin indexes tables of four entries, so an out-of-range value is pulled to the nearest
    // valid one.
    const int o = std::clamp(fillOrigin, 0, 3);
    const float sign = fillClockwise ? -1.0f : 1.0f;  // angles grow counter-clockwise
    if (fillMethod == FillMethod::Radial90) {
        const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
        c = corners[o];
        // Clockwise starts on the edge that runs counter-clockwise from the corner's inside.
        const float inside[4] = {45, -45, -135, 135};
        // The table holds the diagonal into the rectangle, and the start backs off half the
        // quarter turn against the sweep. Origin 0 clockwise starts at 45 + 45 = 90 degrees,
        // straight up, and ends at 0 when full.
        start = inside[o] - sign * 45.0f;
        sweep = 90.0f * amount;
    } else if (fillMethod == FillMethod::Radial180) {
        const Vec2 mids[4] = {{r.x + r.width * 0.5f, r.y}, {r.x, r.y + r.height * 0.5f}, {r.x + r.width * 0.5f, r.yMax()},
                              {r.xMax(), r.y + r.height * 0.5f}};
        c = mids[o];
        const float inward[4] = {90, 0, -90, 180};
        // Same idea with a half turn: origin 0 clockwise starts at 90 + 90 = 180 degrees and
        // sweeps over the top to 0.
        start = inward[o] - sign * 90.0f;
        sweep = 180.0f * amount;
    } else {
        c = Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        const float outward[4] = {-90, 180, 90, 0};
        start = outward[o];
        sweep = 360.0f * amount;
    }
    auto uvAt = [&](Vec2 p) {
        return Vec2(uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height);
    };
    // Points along the edge: the start, the corners passed, the end.
    Vec2 pts[8];
    int n = 0;
    pts[n++] = RayExit(r, c, start);
    const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    struct Passed {
        float along;
        Vec2 p;
    } passed[4];
    int pn = 0;
    // Keeps the corners strictly inside the sweep, since one at either end would repeat an end
    // point. The corner that is itself the centre of a Radial90 fan has no direction and is
    // skipped. In a full clockwise Radial90 from the lower left of a 100 x 50 rectangle, only the
    // upper-right corner passes, at about 63 degrees along.
    for (const Vec2& k : corners) {
        const Vec2 d = k - c;
        if (glm::length(d) < 1e-4f) continue;
        const float along = AngleAlong(start, glm::degrees(std::atan2(d.y, d.x)), sign);
        if (along > 1e-3f && along < sweep - 1e-3f) passed[pn++] = Passed{along, k};
    }
    // The corner table has a fixed order, while the fan needs its points in sweep order; otherwise
    // its triangles would overlap.
    for (int i = 1; i < pn; ++i)  // at most four corners: insertion order
        for (int j = i; j > 0 && passed[j].along < passed[j - 1].along; --j) std::swap(passed[j], passed[j - 1]);
    for (int i = 0; i < pn; ++i) pts[n++] = passed[i].p;
    pts[n++] = RayExit(r, c, start + sign * sweep);
    const Vec2 uc = uvAt(c);
    // n edge points make n - 1 triangles around c. Their vertices follow the sweep, so the winding
    // reverses with fillClockwise.
    for (int i = 0; i + 1 < n; ++i) {
        out.push_back(UiVertex{c, uc, color});
        out.push_back(UiVertex{pts[i], uvAt(pts[i]), color});
        out.push_back(UiVertex{pts[i + 1], uvAt(pts[i + 1]), color});
    }
}

// The "sprite" field is bound to the name, not the pointer; ResolveSpriteName turns it into a
// sprite.
NL_REGISTER_COMPONENT(Image, "Image",
    .Field("color", &Image::color)
    .Field("raycastTarget", &Image::raycastTarget)
    .Field("sprite", &Image::spriteName)
    .Field("type", &Image::type)
    .Field("preserveAspect", &Image::preserveAspect)
    .Field("fillCenter", &Image::fillCenter)
    .Field("fillMethod", &Image::fillMethod)
    .Field("fillAmount", &Image::fillAmount)
    .Field("fillClockwise", &Image::fillClockwise)
    .Field("fillOrigin", &Image::fillOrigin)
    .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier));

}  // namespace nl
