#include "platform/render/ChromaticAberration.h"

#include <algorithm>
#include <vector>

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

}  // namespace nl
