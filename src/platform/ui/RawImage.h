#pragma once
// A whole texture (or the part `uvRect` selects) drawn in the object's rectangle, tinted by
// `color`: pictures made at run time, such as a camera's picture or a texture turned into a sprite.

#include <memory>

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

namespace nl {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    /// The part of the texture drawn, texture coordinates 0..1.
    Rect uvRect{0, 0, 1, 1};

    const std::shared_ptr<Texture>& mainTexture() const override { return texture; }
    /// Sizes the rectangle to the texture's pixels.
    void SetNativeSize();

protected:
    void PopulateMesh(std::vector<UiVertex>& out, const MeshContext& context) override;
    bool MeshInputsChanged() override;
    void RememberMeshInputs() override;

private:
    const Texture* builtTexture_ = nullptr;
    Rect builtUv_;
};

NL_COMPONENT_ANCHOR(RawImage);

}  // namespace nl
