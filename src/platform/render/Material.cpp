/*
 * Stores named properties in maps, while a few known names also write the public fields the
 * renderer draws with. Reading "_Color", "_BaseColor", "_EmissionColor" or a cull name goes to the
 * field, so direct changes to it are seen.
 */
#include "platform/render/Material.h"

#include <cmath>

namespace nl {

void Material::SetFloat(const std::string& property, float value) {
    if (property == "_cullmode" || property == "_Cull") {
        const int v = int(std::lround(value));
        // Rounded, then clamped to the three modes: 1.4 gives Front, and 5 gives Back, which
        // GetFloat then reports as 2.
        cullMode = v <= 0 ? CullMode::Off : v == 1 ? CullMode::Front : CullMode::Back;
    }
    floats_[property] = value;
}

std::optional<float> Material::GetFloat(const std::string& property) const {
    if (property == "_cullmode" || property == "_Cull") return float(int(cullMode));
    auto it = floats_.find(property);
    if (it == floats_.end()) return std::nullopt;
    return it->second;
}

void Material::SetColor(const std::string& property, const Color& value) {
    // "_Color0" is the paint of a car body: the base colour of this renderer's one material.
    if (property == "_Color" || property == "_BaseColor" || property == "_Color0") color = value;
    else if (property == "_EmissionColor") emission = value;
    colors_[property] = value;
}

std::optional<Color> Material::GetColor(const std::string& property) const {
    if (property == "_Color" || property == "_BaseColor") return color;
    if (property == "_EmissionColor") return emission;
    auto it = colors_.find(property);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
}

}  // namespace nl
