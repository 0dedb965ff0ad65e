#pragma once
// The base of everything a canvas draws (images, texts). A graphic keeps its triangles in its own
// space and builds them again only when something they depend on changed (its rectangle, colour,
// sprite, text, ...: each kind compares what it last built from). Every frame the UI pass maps
// them through the object's transform to the screen, tinted by the selectable transition and
// faded by the canvas groups above, and hands them to the batcher.
//
// `raycastTarget` graphics catch pointers: a press lands on the top-most one under the finger and
// goes to the nearest handler on it or above it. A graphic that is not a raycast target lets the
// pointer through to whatever lies below.

#include <memory>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"

namespace nl {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    /// Colour of the graphic (texts: of the text not coloured by tags).
    Color color = Color::White();
    /// Catches pointers (false: pointers pass through it).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    /// The canvas the graphic draws on, or null.
    Canvas* canvas() const;
    /// Builds the triangles again at the next frame even if nothing it watches changed.
    void SetVerticesDirty() { dirty_ = true; }
    /// The colour a selectable's transition multiplies in (does not change `color`).
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    /// The texture the triangles use (null: plain colour).
    virtual const std::shared_ptr<Texture>& mainTexture() const;
    /// True when a screen point (px) inside the rectangle really hits the graphic.
    virtual bool IsRaycastLocationValid(Vec2 screenPoint) const;

    /// The triangles in the object's space (6 vertices per quad), built if needed for a canvas of
    /// `pixelsPerUnit` pixels per unit.
    const std::vector<UiVertex>& LocalMesh(float pixelsPerUnit);
    /// Times the triangles were built (tests and the benchmark watch it).
    int meshBuilds() const { return meshBuilds_; }

    /// A run of the triangles drawn with one texture (most graphics have one; a text has one per
    /// font page its glyphs sit on).
    struct MeshPart {
        std::shared_ptr<Texture> texture;
        int first = 0;  ///< first vertex
        int count = 0;  ///< vertices
    };
    /// The runs of the last built triangles.
    const std::vector<MeshPart>& meshParts() const { return parts_; }

    void OnDisable() override;

protected:
    /// What a mesh is built from.
    struct MeshContext {
        Rect rect;           ///< the rectangle in the object's space
        float pixelsPerUnit;  ///< screen pixels per canvas unit
    };
    /// Fills `out` (empty on entry) with triangles in the object's space.
    virtual void PopulateMesh(std::vector<UiVertex>& out, const MeshContext& context) = 0;
    /// True when a field the triangles depend on changed since the last build; kinds with more
    /// fields check theirs and call the base. Called once per frame before drawing.
    virtual bool MeshInputsChanged();
    /// Remembers the fields the triangles were built from (called after each build).
    virtual void RememberMeshInputs();

    /// Appends a quad (corners counter-clockwise from lower-left) with one colour.
    static void AddQuad(std::vector<UiVertex>& out, const Vec2 pos[4], const Vec2 uv[4], const Color& c);
    static void AddQuad(std::vector<UiVertex>& out, const Rect& r, const Rect& uv, const Color& c);
    /// The triangles appended from here on use `texture` (until the next call); without a call
    /// they all use mainTexture().
    void UseTexture(const std::vector<UiVertex>& out, const std::shared_ptr<Texture>& texture);

private:
    std::vector<UiVertex> mesh_;
    std::vector<MeshPart> parts_;
    bool dirty_ = true;
    Rect builtRect_;
    float builtPixelsPerUnit_ = 0;
    Color builtColor_;
    Color tint_ = Color::White();
    int meshBuilds_ = 0;
};

}  // namespace nl
