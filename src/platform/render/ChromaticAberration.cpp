/*
 * Keeps the enabled components in one list in the order they were enabled: the front one is
 * active, and when it is disabled the next oldest takes its place.
 */
#include "platform/render/ChromaticAberration.h"

#include <algorithm>

#include <vector>

#include "platform/content/ComponentRegistry.h"

namespace nl {
namespace {
std::vector<ChromaticAberration*>& Registry() {
    static std::vector<ChromaticAberration*> all;
    return all;
}
}  // namespace

ChromaticAberration* ChromaticAberration::Active() { return Registry().empty() ? nullptr : Registry().front(); }
void ChromaticAberration::OnEnable() { Registry().push_back(this); }
void ChromaticAberration::OnDisable() { std::erase(Registry(), this); }

NL_REGISTER_COMPONENT(ChromaticAberration, "ChromaticAberration", .Field("intensity", &ChromaticAberration::intensity));

}  // namespace nl
