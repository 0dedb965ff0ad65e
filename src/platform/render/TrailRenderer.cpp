/*
 * Records where each enabled trail has been, as a queue of timed points. Enabled trails enter one
 * shared list that All() hands out; disabling takes them off it. LateUpdate first expires old
 * points, then adds a new one or refreshes the newest.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nl {
namespace {
std::vector<TrailRenderer*>& Registry() {
    static std::vector<TrailRenderer*> all;
    return all;
}
}  // namespace

const std::vector<TrailRenderer*>& TrailRenderer::All() { return Registry(); }
void TrailRenderer::OnEnable() { Registry().push_back(this); }
void TrailRenderer::OnDisable() {
    std::erase(Registry(), this);
    // Without this, enabling the trail again elsewhere could join the old place to the new one.
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    if (Engine::headless()) {
        points_.clear();
        return;
    }
    const float now = Time::time();
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    if (!emitting) return;
    const Vec3 p = transform().position();
    // The distance counts from the last recorded point, so slow motion adds up: at 0.04 m per
    // frame and the default 0.1 m, the third frame (0.12 m) adds a point.
    if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance) points_.push_back({p, now});
    else points_.back().born = now;  // standing still keeps the head fresh
}

NL_REGISTER_COMPONENT(TrailRenderer, "TrailRenderer",
    .Field("time", &TrailRenderer::time)
    .Field("startWidth", &TrailRenderer::startWidth)
    .Field("endWidth", &TrailRenderer::endWidth)
    .Field("startColor", &TrailRenderer::startColor)
    .Field("endColor", &TrailRenderer::endColor)
    .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
    .Field("emitting", &TrailRenderer::emitting)
    .Field("blend", &TrailRenderer::blend));

}  // namespace nl
