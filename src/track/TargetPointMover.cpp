/*
 * Moves a car's aim point sideways, either directly from input with a soft limit or by easing
 * toward a goal whose arrival is judged on rounded values.
 */
#include "track/TargetPointMover.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nl {

void TargetPointMover::OnEnable() { _startPosition = Vec3(0); }

void TargetPointMover::Move(float criticalOffset, float offsetSpeed, float input) {
    Transform& tr = transform();
    Vec3 local = tr.localPosition();
    float d = glm::distance(local, _startPosition);
    float dt = Time::deltaTime();
    // With criticalOffset 3, input moves the point freely below 3 m; from 3 to 3.5 m outward input
    // does nothing, and input toward the centre works at any distance.
    if (d < criticalOffset || (input > 0 && local.x < 0) || (input < 0 && local.x > 0)) {
        tr.Translate(tr.right() * offsetSpeed * input * dt, Space::World);
    } else if (d > criticalOffset + 0.5f) {
        // Too far out: pushed back toward the centre.
        if (local.x < 0) tr.Translate(tr.right() * offsetSpeed * dt, Space::World);
        else if (local.x > 0) tr.Translate(-tr.right() * offsetSpeed * dt, Space::World);
    }
}

void TargetPointMover::MoveToNewTargetPosition(float offsetSpeed, float targetOffset) {
    _targetOffset = targetOffset;
    Transform& tr = transform();
    // Covers a share of the remaining gap: rate 5 with a 0.02 s frame closes 10 % of it. Local y
    // and z are drawn to 0 as well.
    tr.SetLocalPosition(math::Lerp(tr.localPosition(), Vec3(targetOffset, 0, 0), math::Clamp01(offsetSpeed * Time::deltaTime())));
}

double TargetPointMover::RoundHalfEven(double v) {
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

bool TargetPointMover::IsPointAchiveToTargetOffset() const {
    // The easing only creeps up on its goal, so an exact test could fail for long; for goal 2, any
    // x from 1.5 to 2.5 counts as arrived.
    return RoundHalfEven(transform().localPosition().x) == RoundHalfEven(_targetOffset);
}

}  // namespace nl
