#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace nl {
namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> all;
    return all;
}
}  // namespace

void MeshRenderer::SetFloatOverride(const std::string& property, float value) { floatOverrides_[property] = value; }
void MeshRenderer::SetColorOverride(const std::string& property, const Color& value) { colorOverrides_[property] = value; }
void MeshRenderer::ClearOverrides() {
    floatOverrides_.clear();
    colorOverrides_.clear();
}

Material MeshRenderer::EffectiveMaterial() const {
    Material m = material ? *material : Material();
    for (const auto& [k, v] : floatOverrides_) m.SetFloat(k, v);
    for (const auto& [k, v] : colorOverrides_) m.SetColor(k, v);
    return m;
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry(); }

void MeshRenderer::OnEnable() { Registry().push_back(this); }
void MeshRenderer::OnDisable() { std::erase(Registry(), this); }

}  // namespace nl
