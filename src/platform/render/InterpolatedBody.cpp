/*
 * Blends each enabled body's pose between its last two physics steps for drawing. All bodies share
 * one registry and one physics hook, which stores their poses before each step; the drawn pose is
 * worked out from these on request. The hook exists only while at least one body is enabled.
 */
#include "platform/render/InterpolatedBody.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nl {
namespace {

struct Registry {
    std::vector<InterpolatedBody*> all;
    int hook = -1;
};
Registry& R() {
    static Registry r;
    return r;
}

}  // namespace

const std::vector<InterpolatedBody*>& InterpolatedBody::All() { return R().all; }

const InterpolatedBody* InterpolatedBody::Above(const Component& c) {
    for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
        const InterpolatedBody* b = t->gameObject().GetComponent<InterpolatedBody>();
        if (b != nullptr && b->isActiveAndEnabled()) return b;
    }
    return nullptr;
}

void InterpolatedBody::Remember() {
    prevPosition_ = transform().position();
    prevRotation_ = transform().rotation();
}

void InterpolatedBody::OnEnable() {
    // Starts with both poses equal, so the first frames don't blend from a pose left over from
    // before the body was enabled.
    Remember();
    Registry& r = R();
    r.all.push_back(this);
    if (r.hook < 0) {
        // Before the physics world steps (order 0): the pose the step starts from.
        r.hook = Engine::AddHook(EnginePhase::Physics, [] {
            for (InterpolatedBody* b : R().all) b->Remember();
        }, -100);
    }
}

void InterpolatedBody::OnDisable() {
    Registry& r = R();
    std::erase(r.all, this);
    if (r.all.empty() && r.hook >= 0) {
        Engine::RemoveHook(r.hook);
        r.hook = -1;
    }
}

Vec3 InterpolatedBody::drawnPosition() const {
    const Vec3 now = transform().position();
    // With a step from x = 10 to 12 and a fraction of 0.25, the body is drawn at 10.5; a jump of
    // 20 exceeds the default limit of 12 and shows at once.
    if (math::Distance(now, prevPosition_) > snapDistance) return now;
    return math::Lerp(prevPosition_, now, std::clamp(Time::fixedInterpolation(), 0.0f, 1.0f));
}

Quat InterpolatedBody::drawnRotation() const {
    const Quat now = transform().rotation();
    // The distance decides here too, so position and rotation snap together.
    if (math::Distance(transform().position(), prevPosition_) > snapDistance) return now;
    return math::Slerp(prevRotation_, now, std::clamp(Time::fixedInterpolation(), 0.0f, 1.0f));
}

Mat4 InterpolatedBody::DrawDelta() const {
    const Transform& t = transform();
    // Scale is left out of both matrices: multiplying the delta with the object's full matrix
    // swaps the pose and keeps the scale.
    const Mat4 drawn = glm::translate(Mat4(1.0f), drawnPosition()) * glm::mat4_cast(drawnRotation());
    const Mat4 now = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return drawn * glm::inverse(now);
}

NL_REGISTER_COMPONENT(InterpolatedBody, "InterpolatedBody",
    .Field("snapDistance", &InterpolatedBody::snapDistance)
    .Field("fadeNearCamera", &InterpolatedBody::fadeNearCamera));

}  // namespace nl
