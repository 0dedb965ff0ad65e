/*
 * Lists the enabled lights in the order they were enabled and uses the front one as the main
 * light; one that is disabled and enabled again goes to the back.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/content/ComponentRegistry.h"

namespace nl {
namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> all;
    return all;
}
}  // namespace

Light* Light::Main() { return Registry().empty() ? nullptr : Registry().front(); }
void Light::OnEnable() { Registry().push_back(this); }
void Light::OnDisable() { std::erase(Registry(), this); }

NL_REGISTER_COMPONENT(Light, "Light",
    .Field("color", &Light::color)
    .Field("intensity", &Light::intensity)
    .Field("shadows", &Light::shadows)
    .Field("shadowStrength", &Light::shadowStrength));

}  // namespace nl
