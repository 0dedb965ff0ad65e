#include "platform/render/Light.h"

#include <algorithm>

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

}  // namespace nl
