/*
 * Draws one textured quad over the object's rectangle and tells the base Graphic when the texture
 * or the part shown differs from what was remembered for the last mesh.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/RectTransform.h"

namespace nl {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture || !rt) return;
    // Joining the anchors first takes away the parent's stretch, so the size delta set next is the
    // plain size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vec2(float(texture->width()) * uvRect.width, float(texture->height()) * uvRect.height));
}

void RawImage::PopulateMesh(std::vector<UiVertex>& out, const MeshContext& ctx) {
    if (ctx.rect.width <= 0 || ctx.rect.height <= 0) return;
    AddQuad(out, ctx.rect, uvRect, color);
}

bool RawImage::MeshInputsChanged() {
    return Graphic::MeshInputsChanged() || texture.get() != builtTexture_ || !(uvRect == builtUv_);
}

void RawImage::RememberMeshInputs() {
    Graphic::RememberMeshInputs();
    builtTexture_ = texture.get();
    builtUv_ = uvRect;
}

NL_REGISTER_COMPONENT(RawImage, "RawImage",
    .Field("color", &RawImage::color)
    .Field("raycastTarget", &RawImage::raycastTarget));

}  // namespace nl
