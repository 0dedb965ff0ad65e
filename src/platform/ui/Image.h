#pragma once
// An image: a sprite (or a plain colour without one) drawn in the object's rectangle, tinted by
// `color`.
//  - Simple: the sprite stretched over the rectangle (or fitted, keeping its aspect).
//  - Sliced: nine slices; the sprite's border keeps its size (in canvas units, scaled down when
//    the rectangle is smaller than the borders) and the middle stretches. Panels and buttons.
//  - Tiled: the sprite repeated at native size over the rectangle.
//  - Filled: a part of the sprite by `fillAmount` (0..1): a bar filling from one side, or a pie
//    opening clockwise or counter-clockwise from `fillOrigin` (timers, cool-downs).
// The prefab field "sprite" names the sprite as "atlas/sprite"; it is looked up when it changes.

#include <memory>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace nl {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
/// Origins of the fill methods: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 the
/// corner 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right; Radial180 and Radial360 the
/// side 0 bottom, 1 left, 2 top, 3 right.
enum class FillOrigin { Origin0 = 0, Origin1 = 1, Origin2 = 2, Origin3 = 3 };

class Image : public Graphic {
public:
    /// The sprite drawn (null: a plain rectangle of `color`).
    std::shared_ptr<Sprite> sprite;
    /// "atlas/sprite": looked up into `sprite` when it changes (prefab files name sprites so).
    std::string spriteName;
    ImageType type = ImageType::Simple;
    /// Simple and Filled: fit the sprite inside the rectangle keeping its aspect.
    bool preserveAspect = false;
    /// Sliced and Tiled: draw the middle part.
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Part drawn by Filled, 0..1.
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
    /// Scales the border sizes of Sliced and the tiles of Tiled.
    float pixelsPerUnitMultiplier = 1;

    /// Sizes the rectangle to the sprite's pixels (canvas units at the canvas's pixels per unit).
    void SetNativeSize();
    /// The sprite's natural size in canvas units (0, 0 without a sprite).
    Vec2 NativeSize() const;
    /// Sets the sprite by "atlas/sprite" name now; false (sprite unchanged) when not found.
    bool SetSprite(const std::string& atlasAndSprite);

    const std::shared_ptr<Texture>& mainTexture() const override;
    /// Looks the named sprite up as the object comes to life, so a sprite that code assigns
    /// to `sprite` afterwards is the one drawn.
    void Awake() override;

protected:
    void PopulateMesh(std::vector<UiVertex>& out, const MeshContext& context) override;
    bool MeshInputsChanged() override;
    void RememberMeshInputs() override;

private:
    void ResolveSpriteName();
    void PopulateSimple(std::vector<UiVertex>& out, Rect r) const;
    void PopulateSliced(std::vector<UiVertex>& out, const Rect& r) const;
    void PopulateTiled(std::vector<UiVertex>& out, const Rect& r) const;
    void PopulateFilled(std::vector<UiVertex>& out, Rect r) const;
    Rect FitAspect(const Rect& r) const;
    float BorderScale() const;

    struct Inputs {
        const Sprite* sprite = nullptr;
        ImageType type = ImageType::Simple;
        bool preserveAspect = false, fillCenter = true, fillClockwise = true;
        FillMethod fillMethod = FillMethod::Radial360;
        float fillAmount = 1, pixelsPerUnitMultiplier = 1;
        int fillOrigin = 0;
        bool operator==(const Inputs&) const = default;
    };
    Inputs Current() const;
    Inputs built_;
    std::string resolvedName_;
};

NL_COMPONENT_ANCHOR(Image);

}  // namespace nl
